#pragma once
// Little-endian fields as the album files store them, for tests that write such files by hand.

#include <cstdint>
#include <string>

namespace testenv {

inline std::string Field32(uint32_t value) {
    std::string field(4, '\0');
    for (int i = 0; i < 4; ++i) field[size_t(i)] = char((value >> (8 * i)) & 0xFF);
    return field;
}

}  // namespace testenv
