/*
 * Wraps read, pread and close so callers get whole transfers: both readers loop over short results
 * and retry EINTR, and CUniqueFd owns one descriptor, closing it on Reset or destruction.
 */
#include "core/files/DescriptorIo.h"

#include <unistd.h>

#include <cerrno>

ssize_t ReadFully(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool ReadExactlyAt(int fd, void* data, size_t size, off_t offset) {
    char* bytes = static_cast<char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // An end of file before size bytes counts as failure here, unlike ReadFully, which answers
        // the shorter count.
        if (got == 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool CUniqueFd::Close() {
    if (m_fd < 0) return true;
    const bool ok = close(m_fd) == 0;
    // Cleared even when close fails, so the destructor never closes the same number again.
    m_fd = -1;
    return ok;
}

void CUniqueFd::Reset(int fd) {
    if (m_fd >= 0) close(m_fd);
    m_fd = fd;
}
