/*
 * Routes the journal's writes and flushes through replaceable calls held in a global under one
 * mutex; each call runs with the mutex held, so swapping the calls never races a write in
 * progress.
 */
#include "core/files/RunFolderDisk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

std::mutex g_diskMutex;
JournalDiskCalls g_disk;

ssize_t DiskWrite(int fd, const void* bytes, size_t length) {
    std::lock_guard lock(g_diskMutex);
    return g_disk.write ? g_disk.write(fd, bytes, length) : ::write(fd, bytes, length);
}

int DiskFlush(int fd) {
    std::lock_guard lock(g_diskMutex);
    return g_disk.flush ? g_disk.flush(fd) : ::fdatasync(fd);
}

}  // namespace

void SetJournalDiskCalls(JournalDiskCalls calls) {
    std::lock_guard lock(g_diskMutex);
    g_disk = std::move(calls);
}

int WriteToRunDisk(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = DiskWrite(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried, and a short write loops on for the rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written == 0 ? ENOSPC : errno;
        done += static_cast<size_t>(written);
    }
    return 0;
}

int FlushToRunDisk(int fd) {
    // A failed flush that left errno at 0 still answers nonzero (EIO), so callers never take it
    // for success.
    return DiskFlush(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

int FlushRunFolderEntries(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = FlushToRunDisk(fd);
    close(fd);
    return error;
}
