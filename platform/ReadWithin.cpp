/*
 * Waits with poll until fd is readable, then makes one read. The time left is worked out again on
 * each pass, so a wait restarted after EINTR still ends at the same deadline.
 */
#include "platform/ReadWithin.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ssize_t ReadWithin(int fd, void* buffer, size_t size, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast to milliseconds truncates, so less than one millisecond left (0.9 ms becomes 0)
        // counts as expired.
        if (left.count() <= 0)
            return -1;
        pollfd waitFor{fd, POLLIN, 0};
        const int ready = poll(&waitFor, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return -1;
        const ssize_t got = read(fd, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

}  // namespace platform
