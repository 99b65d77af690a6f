/*
 * Works out how much room an output's destination has and where it will be mounted. It first
 * climbs from the destination, which may not exist yet, to the nearest existing folder, then asks
 * the platform about that folder.
 */
#include "create/DestinationSpace.h"


#include <filesystem>

#include "core/files/DiskDrives.h"
#include "core/files/ResString.h"
#include "core/ui/ZelStrings.h"
#include "platform/Drives.h"

namespace fs = std::filesystem;

std::string ExistingFolderOf(const std::string& path) {
    std::error_code error;
    fs::path probe = fs::absolute(path, error);
    if (error)
        probe = path;
    // Climbs until it reaches an existing directory, the root or an empty path. For example, a
    // missing /media/card/new/album.zip stops at /media/card when that is a directory.
    while (!probe.empty() && probe != probe.root_path() && !fs::is_directory(probe, error))
        probe = probe.parent_path();
    return probe.empty() ? "/" : probe.string();
}

uint64_t FreeBytesAtDestination(const std::string& destination) {
    return platform::FreeBytes(ExistingFolderOf(destination)).value_or(0);
}

std::string MountPointOf(const std::string& destination) {
    return FileSystemMountPoint(ExistingFolderOf(destination));
}

std::string NotEnoughSpaceText(const std::string& destination) {
    return zel::DriveSpaceShortText(MountPointOf(destination));
}
