/*
 * Loops write() until all bytes are out, advancing past partial writes and retrying interrupted
 * calls; any other error answers false.
 */
#include "platform/WriteFully.h"

#include <unistd.h>

#include <cerrno>

bool WriteFully(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
