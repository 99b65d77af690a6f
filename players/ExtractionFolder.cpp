#include "players/ExtractionFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FolderDelete.h"
#include "core/files/TempFolder.h"
#include "core/files/TextHelpers.h"
#include "platform/FolderHold.h"

namespace player {
namespace {
constexpr const char* kFolderPrefix = kPlayerRunPrefix;

// What this process holds of its live folders, by folder: the folder and its marker's lock.
struct LiveFolder {
    platform::FolderHold hold;
    int markerFd = -1;
};
std::map<std::string, LiveFolder>& HeldLocks() {
    static std::map<std::string, LiveFolder> locks;
    return locks;
}
std::mutex& LocksGuard() {
    static std::mutex guard;
    return guard;
}

std::string MarkerOf(const std::string& folder) {
    return folder + "/" + kLiveFolderMarker;
}

// Locks the marker of a folder just made; false when the folder went away meanwhile.
bool HoldFolder(const std::string& folder) {
    platform::FolderHold hold = platform::FolderHold::Take(folder);
    if (!hold.Held())
        return false;
    const int fd = WriteRunFolderMark(folder);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    std::lock_guard<std::mutex> lock(LocksGuard());
    HeldLocks()[folder + "/"] = LiveFolder{std::move(hold), fd};
    return true;
}

}  // namespace

FolderState ProbeExtractionFolder(const std::string& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? FolderState::Missing : FolderState::Live;
    if (!S_ISDIR(info.st_mode))
        return FolderState::Live;  // not ours to touch
    const int fd = open(MarkerOf(folder).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // No marker: an empty folder is an old leftover; anything else may be another
        // program's and stays.
        return rmdir(folder.c_str()) == 0 ? FolderState::Missing : FolderState::Live;
    }
    // A running player holds its folder and its marker locked; a killed one's locks went with it.
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0 && !platform::IsFolderHeld(folder);
    close(fd);
    return free ? FolderState::Leftover : FolderState::Live;
}

bool FindFreeTempFolder(std::string& out) {
    out.clear();
    std::string temp;
    if (!GetTempFolder(temp))
        return false;
    for (int i = 0; i < kExtractionFolderTries; ++i) {
        const std::string candidate = temp + kFolderPrefix + std::to_string(i);
        const FolderState state = ProbeExtractionFolder(candidate);
        if (state == FolderState::Live)
            continue;
        if (state == FolderState::Leftover)
            DeleteFolderTree(candidate);
        // Creating is the test for "free": no other run can take the same name in between.
        if (mkdir(candidate.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (!HoldFolder(candidate)) {
            rmdir(candidate.c_str());
            continue;
        }
        out = candidate + "/";
        return true;
    }
    return false;
}

void RemoveLeftoverExtractionFolders() {
    std::string temp;
    if (!GetTempFolder(temp))
        return;
    // Only the names a player uses; a gap ends the walk, as players take the first free name.
    for (int i = 0; i < kExtractionFolderTries; ++i) {
        const std::string candidate = temp + kFolderPrefix + std::to_string(i);
        const FolderState state = ProbeExtractionFolder(candidate);
        if (state == FolderState::Missing)
            break;
        if (state == FolderState::Leftover)
            DeleteFolderTree(candidate);
    }
}

void RemoveExtractionFolder(const std::string& folder) {
    if (ContainsNoCase(folder, kFolderPrefix))
        DeleteFolderTree(folder);
    std::string key = folder;
    if (key.empty() || key.back() != '/')
        key += '/';
    std::lock_guard<std::mutex> lock(LocksGuard());
    auto held = HeldLocks().find(key);
    if (held != HeldLocks().end()) {
        close(held->second.markerFd);
        HeldLocks().erase(held);
    }
}

}  // namespace player
