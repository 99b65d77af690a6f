#pragma once
// A whole write to a POSIX file descriptor, retrying short writes and EINTR: every writer of raw
// bytes (the Trash's info files, the media plugin's copy, the video frame helper's pictures, the
// binary formats) checks its writes through this one.

#include <cstddef>

// False when not every byte could be written.
bool WriteFully(int fd, const void* data, size_t size);
