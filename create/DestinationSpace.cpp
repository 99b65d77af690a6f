#include "create/DestinationSpace.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/files/ResString.h"
#include "core/ui/ZelStrings.h"
#include "platform/Drives.h"

namespace fs = std::filesystem;

std::string ExistingFolderOf(const std::string& path) {
    std::error_code error;
    fs::path probe = fs::absolute(path, error);
    if (error)
        probe = path;
    while (!probe.empty() && probe != probe.root_path() && !fs::is_directory(probe, error))
        probe = probe.parent_path();
    return probe.empty() ? "/" : probe.string();
}

uint64_t FreeBytesAtDestination(const std::string& destination) {
    return platform::FreeBytes(ExistingFolderOf(destination)).value_or(0);
}

std::string MountPointOf(const std::string& destination) {
    std::error_code error;
    fs::path folder = fs::canonical(ExistingFolderOf(destination), error);
    if (error)
        return ExistingFolderOf(destination);
    // The mount point is the highest folder still on the same device.
    struct stat here {};
    if (stat(folder.c_str(), &here) != 0)
        return folder.string();
    while (folder != folder.root_path()) {
        struct stat above {};
        if (stat(folder.parent_path().c_str(), &above) != 0 || above.st_dev != here.st_dev)
            break;
        folder = folder.parent_path();
    }
    return folder.string();
}

std::string NotEnoughSpaceText(const std::string& destination) {
    return zel::DriveSpaceShortText(MountPointOf(destination));
}
