#pragma once
// Reading a whole text file the way the suite's data files are read: a regular file only, with
// a UTF-8 byte-order mark at its start dropped.

#include <optional>
#include <string>

namespace platform {

// The file's bytes; nothing when it is missing, not a regular file or cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace platform
