/*
 * Opens files from outside for reading, and only when they are regular files. The core opener
 * opens without waiting, checks the file type on the descriptor it got, then makes the descriptor
 * blocking again. The stdio and QFile forms wrap that descriptor and close it themselves when
 * their own wrapping fails.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>

namespace platform {

bool IsRegularFile(const std::string& path) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int OpenRegularFile(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK: opening a pipe with no writer returns at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        // EINVAL marks a file that opened but is no regular file.
        errno = EINVAL;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    // No stream owns the descriptor yet, so it is closed here.
    if (!stream)
        ::close(fd);
    return stream;
}

bool OpenRegularFile(QFile& file, const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    // Set after the close, so a false answer always carries a nonzero errno.
    errno = EIO;
    return false;
}

}  // namespace platform
