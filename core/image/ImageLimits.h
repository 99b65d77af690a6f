#pragma once
// Caps and checked arithmetic for every size taken from a picture file. Sizes are computed in
// 64 bits and compared with the data and with these caps before anything is allocated, so a
// crafted header cannot make us allocate gigabytes or read past a buffer.

#include <cstdint>
#include <cstddef>

namespace imagelimits {

// Larger than any camera or scanner picture the album handles, small enough that a decoded
// 32-bit picture stays well below a gigabyte.
constexpr uint64_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = uint64_t{1} << 27;  // 134 million pixels

// True when width × height is a picture size we accept.
inline bool SizeAllowed(uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

// Length of one bottom-up DIB row: bits padded to a multiple of 32.
inline uint64_t DibRowLength(uint64_t width, uint64_t bitCount) {
    return ((width * bitCount + 31) / 32) * 4;
}

}  // namespace imagelimits
