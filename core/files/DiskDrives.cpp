/*
 * Thin wrappers over the platform drive calls, plus a mount-point search that climbs folders while
 * the device stays the same.
 */
#include "core/files/DiskDrives.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/Drives.h"

uint64_t GetFreeDiskBytes(const std::string& root) {
    return platform::FreeBytes(root).value_or(0);
}

std::string FileSystemMountPoint(const std::string& path) {
    std::error_code error;
    // Resolving links first makes a linked folder report the file system it points to.
    std::filesystem::path folder = std::filesystem::canonical(path, error);
    if (error)
        return path;
    // The mount point is the highest folder still on the same device.
    struct stat here {};
    if (stat(folder.c_str(), &here) != 0)
        return folder.string();
    // Example: for /media/card/DCIM with a card mounted at /media/card, /media is on another
    // device, so the climb stops at /media/card.
    while (folder != folder.root_path()) {
        struct stat above {};
        if (stat(folder.parent_path().c_str(), &above) != 0 || above.st_dev != here.st_dev)
            break;
        folder = folder.parent_path();
    }
    return folder.string();
}

void ListFixedDrives(std::vector<std::string>& drives) {
    for (std::string& root : platform::ListFixedDrives()) drives.push_back(std::move(root));
}
