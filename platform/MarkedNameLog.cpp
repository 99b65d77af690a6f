#include "platform/MarkedNameLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string_view>

namespace platform {
namespace {

std::atomic<IMarkedNameLog*> g_log{nullptr};

bool Marked(const std::string& path) {
    return HasReplacementMark(std::filesystem::path(path).filename().string());
}

std::string RandomName(const std::string& folder, const std::string& prefix) {
    static thread_local std::mt19937 random{std::random_device{}()};
    constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Tries fresh names until `make` takes one or fails for another reason than a taken name. A name
// found taken is noted gone at once: the file under it is not ours.
template <typename Make>
int UnderFreshName(const std::string& folder, const std::string& prefix, std::string& path, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = RandomName(folder, prefix);
        // A name whose note did not reach the disk is never made: a power cut would leave it
        // beside the photo with nothing to tell it from the user's.
        if (const int error = NoteMarkedName(candidate); error != 0) {
            errno = error;
            return -1;
        }
        const int result = make(candidate);
        if (result >= 0) {
            path = candidate;
            return result;
        }
        const int error = errno;
        NoteMarkedNameGone(candidate);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool HasReplacementMark(const std::string& fileName) {
    for (const std::string_view prefix : {kTurnHiddenPrefix, kCopyHiddenPrefix, kSaveHiddenPrefix}) {
        if (fileName.size() != prefix.size() + 6 || !fileName.starts_with(prefix))
            continue;
        return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(prefix.size()), fileName.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    }
    return false;
}

void SetMarkedNameLog(IMarkedNameLog* log) { g_log.store(log); }

int NoteMarkedName(const std::string& path) {
    if (IMarkedNameLog* log = g_log.load(); log && Marked(path))
        return log->Noting(path);
    return 0;
}

void NoteMarkedNameGone(const std::string& path) {
    if (IMarkedNameLog* log = g_log.load(); log && Marked(path))
        log->Gone(path);
}

int CreateMarkedFile(const std::string& folder, const std::string& prefix, std::string& path) {
    return UnderFreshName(folder, prefix, path, [](const std::string& candidate) {
        return ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
}

int LinkUnderMarkedName(int fd, const std::string& folder, const std::string& prefix, std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int linked = UnderFreshName(folder, prefix, path, [&](const std::string& candidate) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
    });
    return linked == 0 ? 0 : errno;
}

}  // namespace platform
