#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

InstanceLock::InstanceLock(std::string_view name) {
    std::string path = LockFilePath(name);
    if (path.empty())
        return;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
