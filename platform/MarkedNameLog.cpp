#include "platform/MarkedNameLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/ReplacementFile.h"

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
        NoteMarkedName(candidate);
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

void SetMarkedNameLog(IMarkedNameLog* log) { g_log.store(log); }

void NoteMarkedName(const std::string& path) {
    if (IMarkedNameLog* log = g_log.load(); log && Marked(path))
        log->Noting(path);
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
