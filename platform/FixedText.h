#pragma once
// Text fields of fixed width in binary records: UTF-8, NUL-terminated, cut at a character
// boundary so a field never ends in half a character.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace fixedtext {

// The longest prefix of `text` that fits `capacity` bytes with its NUL and ends on a whole
// UTF-8 character.
inline std::string_view FitUtf8(std::string_view text, size_t capacity) {
    if (capacity == 0) return {};
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    if (n < text.size()) {
        // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
        while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
    }
    return text.substr(0, n);
}

// Writes `text` into the field, padding the rest with NULs.
inline void Store(uint8_t* field, size_t capacity, std::string_view text) {
    std::memset(field, 0, capacity);
    std::string_view fitted = FitUtf8(text, capacity);
    std::memcpy(field, fitted.data(), fitted.size());
}

// Reads the field up to its first NUL, never past its end.
inline std::string Load(const uint8_t* field, size_t capacity) {
    const void* nul = std::memchr(field, 0, capacity);
    size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - field) : capacity;
    return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace fixedtext
