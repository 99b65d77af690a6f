/*
 * Opens files without a name using O_TMPFILE and later links one into the tree through its
 * /proc/self/fd entry, by default after flushing it. Two process-wide switches let tests force the
 * fallback path or watch and fail the flush: an atomic refusal flag and a flush hook guarded by a
 * mutex.
 */
#include "platform/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace platform {
namespace {
std::atomic<bool> g_refused{false};

std::mutex g_flushMutex;
std::function<int(int)> g_flush;
}  // namespace

int OpenUnnamedFile(const std::string& folder, int access) {
    if (g_refused.load()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | access | O_CLOEXEC, 0600);
}

int FlushBeforeName(int fd) {
    std::function<int(int)> flush;
    {
        // Not held while the disk works: writers on several threads flush at once.
        std::lock_guard lock(g_flushMutex);
        flush = g_flush;
    }
    // errno is cleared first, so a hook that answers nonzero without setting errno is reported as
    // EIO rather than as a stale errno.
    errno = 0;
    if ((flush ? flush(fd) : ::fdatasync(fd)) == 0)
        return 0;
    return errno != 0 ? errno : EIO;
}

void SetFlushBeforeName(std::function<int(int fd)> flush) {
    std::lock_guard lock(g_flushMutex);
    g_flush = std::move(flush);
}

int NameUnnamedFile(int fd, const std::string& path, bool durable) {
    if (durable)
        if (const int error = FlushBeforeName(fd); error != 0)
            return error;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the open file itself instead of
    // linking the symlink.
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                            : errno;
}

void RefuseUnnamedFiles(bool refuse) { g_refused.store(refuse); }

}  // namespace platform
