#pragma once
// Room at an output's destination, asked before a long run starts so that a full disk is said
// at once and by its name, not found out half-way.

#include <cstdint>
#include <string>

// The nearest folder of the path that exists (the destination itself is usually not there yet).
std::string ExistingFolderOf(const std::string& path);

// Bytes free for the user on the file system the destination will be on; 0 when unknown.
uint64_t FreeBytesAtDestination(const std::string& destination);

// The mount point of the file system the destination will be on, as the user knows the "drive"
// that is full: "/media/card", "/home", "/".
std::string MountPointOf(const std::string& destination);

// "Drive Space of [<mount point>] is not enough!"
std::string NotEnoughSpaceText(const std::string& destination);
