#include "platform/FolderHold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/Paths.h"

namespace platform {
namespace {

// A removal that holds the folder meanwhile may win the race for a folder just made; the maker
// then tries another name, a few times at most.
constexpr int kMakeTries = 20;

enum class Outcome { Held, HeldElsewhere, Gone, Unlockable };

struct Attempt {
    Outcome outcome;
    int fd = -1;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Attempt TryHold(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {Outcome::Gone};
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || opened.st_uid != geteuid()) {
        close(fd);
        return {Outcome::Gone};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return {error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unlockable};
    }
    // A folder removed (or replaced) between the open and the lock is no longer the one named.
    struct stat named {};
    if (fstat(fd, &opened) != 0 || lstat(folder.c_str(), &named) != 0 ||
        !SameFile(opened, named)) {
        close(fd);
        return {Outcome::Gone};
    }
    return {Outcome::Held, fd};
}

}  // namespace

FolderHold::FolderHold(FolderHold&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FolderHold& FolderHold::operator=(FolderHold&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FolderHold FolderHold::Take(const std::string& folder) {
    const Attempt attempt = TryHold(folder);
    return attempt.outcome == Outcome::Held ? FolderHold(attempt.fd) : FolderHold();
}

void FolderHold::Release() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool IsFolderHeld(const std::string& folder) {
    const Attempt attempt = TryHold(folder);
    if (attempt.fd >= 0)
        close(attempt.fd);
    return attempt.outcome == Outcome::HeldElsewhere || attempt.outcome == Outcome::Unlockable;
}

std::optional<std::string> MakeHeldTempFolder(const std::string& parent, const std::string& prefix,
                                              FolderHold& hold) {
    hold.Release();
    for (int i = 0; i < kMakeTries; ++i) {
        const std::optional<std::string> made = MakeUniqueTempFolder(parent, prefix);
        if (!made)
            return std::nullopt;
        const Attempt attempt = TryHold(*made);
        if (attempt.outcome == Outcome::Held) {
            hold = FolderHold(attempt.fd);
            return made;
        }
        if (attempt.outcome == Outcome::Unlockable)
            return made;
        // Taken away while empty by a removal that held it: that one removes it, we go on.
        rmdir(made->c_str());
    }
    return std::nullopt;
}

}  // namespace platform
