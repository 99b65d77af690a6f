#pragma once
// Where a program's own image ends inside its file. Data appended to an ELF program (an album
// behind a player) lies beyond its last header and section; the image's end is read from the
// ELF headers themselves, so it holds whatever follows.

#include <cstdint>
#include <optional>

namespace platform {

// The first byte after the ELF image in the open file fd (read at explicit offsets; the
// position is unused); nothing when the file does not begin with a 64-bit ELF header whose
// tables lie inside the file.
std::optional<uint64_t> ElfImageEnd(int fd);

}  // namespace platform
