#pragma once
// A file's times read by its path's own bytes (a name that is no valid UTF-8 included), links
// followed.

#include <QDateTime>

#include <optional>
#include <string>

namespace platform {

struct FileTimes {
    QDateTime created;  // invalid where the file system keeps no creation time
    QDateTime modified;
    QDateTime accessed;
};

// Nothing when `path` cannot be looked at.
std::optional<FileTimes> ReadFileTimes(const std::string& path);

}  // namespace platform
