/*
 * Reads the mount table, keeps the local writable file systems outside the system folders, and
 * reports free space with statvfs. ListFixedDrives reads /proc/self/mounts and passes it, with
 * HOME and an access() test, to FixedDrivesFromMounts. That function does all the filtering, so
 * any table and any writability test can be fed to it.
 */
#include "platform/Drives.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Paths.h"

namespace platform {
namespace {

// File systems that live on a local disk; everything else (proc, tmpfs, overlay, nfs, cifs,
// sshfs, ...) is no drive.
constexpr std::string_view kLocalFileSystems[] = {
    "ext2",     "ext3", "ext4", "xfs",   "btrfs", "f2fs", "jfs",   "reiserfs", "nilfs2",
    "bcachefs", "zfs",  "vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk",  "hfsplus",
};

// Mount points below these hold the system's own file systems, never the user's data.
constexpr std::string_view kSystemFolders[] = {"/proc", "/sys", "/dev", "/boot", "/snap"};

// The mount table writes blanks, tabs, line breaks and backslashes as three octal digits.
std::string DecodeMountField(std::string_view field) {
    // A backslash and three octal digits make one byte: "\040" gives 4×8 = 32, a blank. Other
    // backslashes stay as they are.
    std::string decoded;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char* digits = field.data() + i + 1;
            bool octal =
                std::all_of(digits, digits + 3, [](char c) { return c >= '0' && c <= '7'; });
            if (octal) {
                decoded += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                             (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        decoded += field[i];
    }
    return decoded;
}

bool IsBelow(const std::string& folder, std::string_view base) {
    // The '/' test keeps "/snapshots" from counting as below "/snap".
    return folder == base || (folder.starts_with(base) && folder[base.size()] == '/');
}

bool HasOption(const std::string& options, std::string_view option) {
    // Items must match whole, so "errors=remount-ro" is not "ro".
    std::istringstream list(options);
    for (std::string item; std::getline(list, item, ',');) {
        if (item == option)
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> FixedDrivesFromMounts(
    std::string_view mounts, const std::string& home,
    const std::function<bool(const std::string&)>& writable) {
    const std::string homeRoot = WithTrailingSeparator(home);
    std::vector<std::string> drives = {homeRoot};
    std::istringstream lines{std::string(mounts)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint, type, options;
        // Lines with fewer than four blank-separated fields are skipped; the mount point is
        // decoded only after the split, since its encoded blanks keep it one field.
        if (!(fields >> device >> mountPoint >> type >> options))
            continue;
        mountPoint = DecodeMountField(mountPoint);
        if (std::find(std::begin(kLocalFileSystems), std::end(kLocalFileSystems), type) ==
            std::end(kLocalFileSystems))
            continue;
        if (HasOption(options, "ro"))
            continue;
        if (std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                        [&](std::string_view base) { return IsBelow(mountPoint, base); }))
            continue;
        std::string root = WithTrailingSeparator(mountPoint);
        // The file system that holds the home folder is the system drive, already listed.
        if (homeRoot.starts_with(root))
            continue;
        // A mount point that appears twice in the table is listed once.
        if (std::find(drives.begin(), drives.end(), root) != drives.end())
            continue;
        if (!writable(root))
            continue;
        drives.push_back(root);
    }
    return drives;
}

std::vector<std::string> ListFixedDrives() {
    const char* home = std::getenv("HOME");
    std::ifstream in("/proc/self/mounts");
    std::stringstream mounts;
    mounts << in.rdbuf();
    return FixedDrivesFromMounts(
        mounts.str(), home && *home ? home : "/",
        [](const std::string& folder) { return access(folder.c_str(), W_OK) == 0; });
}

std::optional<uint64_t> FreeBytes(const std::string& path) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    // Blocks free to unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
    // 4,096,000.
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

}  // namespace platform
