#pragma once
// One read from a pipe that gives up at a deadline: the waits for a helper program's output and
// for a program's first-window signal both need it, and neither may end on a stray signal.

#include <sys/types.h>

#include <chrono>
#include <cstddef>

namespace platform {

// Reads what `fd` has ready, waiting until `deadline` at the most: the number of bytes read,
// 0 at the end of the input, -1 when the deadline passed or the read failed. A signal that
// interrupts the wait or the read does not end it.
ssize_t ReadWithin(int fd, void* buffer, size_t size, std::chrono::steady_clock::time_point deadline);

}  // namespace platform
