/*
 * Reads and writes 16, 32 and 64 bit integers at a byte pointer in little-endian order, whatever
 * the host's byte order or alignment; callers supply enough bytes.
 */
#pragma once
// Little-endian field access for the binary records the suite reads and writes field by field.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace le {

// Both bytes are promoted to int before the shift, so bytes 0x34, 0x12 read as 0x1234.
inline uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Signed values reuse the unsigned form: bytes FF FF FF FF read as -1.
inline int32_t ReadS32(const uint8_t* p) { return static_cast<int32_t>(Read32(p)); }
inline uint64_t Read64(const uint8_t* p) {
    return static_cast<uint64_t>(Read32(p)) | (static_cast<uint64_t>(Read32(p + 4)) << 32);
}

inline void Write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Write32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void WriteS32(uint8_t* p, int32_t v) { Write32(p, static_cast<uint32_t>(v)); }
inline void Write64(uint8_t* p, uint64_t v) {
    Write32(p, static_cast<uint32_t>(v));
    Write32(p + 4, static_cast<uint32_t>(v >> 32));
}

}  // namespace le
