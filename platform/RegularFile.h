#pragma once
// Opening a file that came from outside for reading, regular files only. A named pipe or a
// device called like a photo would block the reader for ever or feed it without end; the file
// is opened without waiting and checked on its descriptor, so a swap between a check and the
// open cannot slip one in.

#include <cstdio>
#include <string>

class QFile;

namespace platform {

// True when `path` (links followed) is a regular file.
bool IsRegularFile(const std::string& path);

// A read-only descriptor of the regular file at `path`, or -1 (errno says why; EINVAL for
// anything but a regular file). The descriptor blocks as usual and closes on exec.
int OpenRegularFile(const std::string& path);

// The same as a stdio stream opened "rb"; null on failure.
std::FILE* OpenRegularFileStream(const std::string& path);

// The same opened into `file` (which closes it), for readers that take a device: the path's own
// bytes name the file, a name that is no valid UTF-8 included. False with errno on failure.
bool OpenRegularFile(QFile& file, const std::string& path);

}  // namespace platform
