#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Paths.h"

namespace platform {

std::string InstanceLock::LockFilePath(std::string_view name) {
    std::optional<std::string> folder = RuntimeFolder();
    if (!folder)
        return {};
    std::string safe;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
        safe += plain ? c : '_';
    }
    return *folder + "mnemora-" + safe + ".lock";
}

namespace {

std::string OpenFailure(int error) {
    switch (error) {
        case EISDIR:
            return "a folder is in the lock file's place";
        case ELOOP:
            return "a symbolic link is in the lock file's place";
        default:
            return std::strerror(error);
    }
}

}  // namespace

InstanceLock::InstanceLock(std::string_view name) : path_(LockFilePath(name)) {
    if (path_.empty()) {
        failure_ = "there is no private runtime folder for it";
        return;
    }
    // Never through a link: another user's link could make us lock, or create, their file.
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        failureError_ = errno;
        failure_ = OpenFailure(failureError_);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            failureError_ = errno;
            failure_ = std::strerror(failureError_);
        }
        close(fd);
        return;
    }
    fd_ = fd;
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor drops the lock; the file stays so that no second file of the
    // same name can appear while another process opens the first.
    if (fd_ >= 0)
        close(fd_);
}

}  // namespace platform
