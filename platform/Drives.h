#pragma once
// The "fixed drives" of the machine and their free space. The user's home folder stands for the
// system drive and comes first; then every other mounted local file system the user can write
// to. Pseudo, network and read-only file systems and the boot partitions are no drives.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Root folders of the drives, each with its trailing '/'.
std::vector<std::string> ListFixedDrives();

// The same from a mount table in the /proc/self/mounts format, for the given home folder;
// `writable` tells whether the user may write to a folder.
std::vector<std::string> FixedDrivesFromMounts(
    std::string_view mounts, const std::string& home,
    const std::function<bool(const std::string&)>& writable);

// Bytes free for the user on the file system that holds the path; nothing when it cannot be asked.
std::optional<uint64_t> FreeBytes(const std::string& path);

}  // namespace platform
