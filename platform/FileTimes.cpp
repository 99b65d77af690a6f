/*
 * Reads creation, modification and access times with statx, following links, and converts each to
 * a QDateTime to the millisecond.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

QDateTime TimeOf(const struct statx_timestamp& stamp) {
    // Example: 2 s and 1,500,000 ns give 2001 ms.
    return QDateTime::fromMSecsSinceEpoch(stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000);
}

}  // namespace

std::optional<FileTimes> ReadFileTimes(const std::string& path) {
    struct statx status {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_ATIME, &status) != 0)
        return std::nullopt;
    FileTimes times;
    // The creation time is filled in only when statx reports having it.
    if (status.stx_mask & STATX_BTIME)
        times.created = TimeOf(status.stx_btime);
    times.modified = TimeOf(status.stx_mtime);
    times.accessed = TimeOf(status.stx_atime);
    return times;
}

}  // namespace platform
