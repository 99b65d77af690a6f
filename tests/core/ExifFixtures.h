#pragma once
// EXIF blocks built entry by entry, in either byte order, for the reader's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace exiffixture {

struct Entry {
    uint16_t tag;
    uint16_t format;
    uint32_t count;
    std::string data;  // the value's bytes in the block's order
};

class Builder {
public:
    explicit Builder(bool bigEndian) : m_big(bigEndian) {}
    Entry Ascii(uint16_t tag, const std::string& text) const;
    Entry Undefined(uint16_t tag, const std::string& bytes) const;
    Entry Short(uint16_t tag, uint16_t value) const;
    Entry Long(uint16_t tag, uint32_t value) const;
    Entry Rational(uint16_t tag, uint32_t numerator, uint32_t denominator, uint16_t format = 5) const;

    // "Exif\0\0", the TIFF header, the first directory (with a link to the EXIF directory when
    // `exif` is not empty) at `firstAt` (zeros before it), the EXIF directory, the thumbnail's
    // directory linked as the next one when `thumbnail` is not empty, then every value longer
    // than 4 bytes.
    std::string Build(const std::vector<Entry>& first, const std::vector<Entry>& exif,
                      const std::vector<Entry>& thumbnail = {}, uint32_t firstAt = 8) const;

    std::string U16(uint32_t v) const;
    std::string U32(uint32_t v) const;

private:
    bool m_big;
};

}  // namespace exiffixture
