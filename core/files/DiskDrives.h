#pragma once
// Drives and their free space. A drive is the root folder of a writable local file system, the
// user's home folder (standing for the system drive) first; roots end with '/'.

#include <cstdint>
#include <string>
#include <vector>

// Free bytes, as a 64-bit number, on the file system that holds `root`; 0 when it cannot be asked.
uint64_t GetFreeDiskBytes(const std::string& root);

// The mount point of the file system that holds the existing `path`, as the user knows the
// "drive": "/media/card", "/home", "/"; the path itself when it cannot be asked.
std::string FileSystemMountPoint(const std::string& path);

// Appends the root of every fixed drive to `drives`, in the system's order.
void ListFixedDrives(std::vector<std::string>& drives);
