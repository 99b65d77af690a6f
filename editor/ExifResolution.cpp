/*
 * Parses the TIFF header that follows the "Exif" identifier, takes the byte order from it, then
 * scans the first directory's 12-byte entries for the X and Y resolution rationals and the
 * resolution unit, checking the bounds before each read that could leave the body.
 */
#include "editor/ExifResolution.h"

namespace {

class ExifBlock {
public:
    ExifBlock(const uint8_t* base, size_t size, bool bigEndian)
        : m_base(base), m_size(size), m_bigEndian(bigEndian) {}
    bool Has(uint64_t offset, uint64_t length) const { return offset + length <= m_size; }
    uint32_t U16(size_t offset) const {
        const uint8_t* p = m_base + offset;
        return m_bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    }
    uint32_t U32(size_t offset) const {
        return m_bigEndian ? (U16(offset) << 16 | U16(offset + 2))
                           : (U16(offset + 2) << 16 | U16(offset));
    }

private:
    const uint8_t* m_base;
    size_t m_size;
    bool m_bigEndian;
};

// Turns a resolution-unit code into inches: 1 and 2 count as one inch, 3 gives 0.3937 (a
// centimetre), 4 a tenth of that, 5 a thousandth of 4's value, and any other code keeps `current`.
float UnitLength(uint32_t code, float current) {
    switch (code) {
        case 1:
        case 2:
            return 1.0f;
        case 3:
            return 0.3937007874f;
        case 4:
            return 0.03937007874f;
        case 5:
            return 0.00003937007874f;
        default:
            return current;
    }
}

}  // namespace

ExifResolution ReadExifResolution(const uint8_t* body, size_t size) {
    ExifResolution result;
    static const uint8_t kIdentifier[6] = {'E', 'x', 'i', 'f', 0, 0};
    // Six identifier bytes plus the eight-byte TIFF header must be present, so the byte-order,
    // magic and offset reads below need no further check.
    if (!body || size < 6 + 8)
        return result;
    for (int i = 0; i < 6; ++i) {
        if (body[i] != kIdentifier[i])
            return result;
    }
    const uint8_t* tiff = body + 6;
    bool bigEndian;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        bigEndian = false;
    } else if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else {
        return result;
    }
    const ExifBlock block(tiff, size - 6, bigEndian);
    const uint32_t firstIfd = block.U32(4);
    // 42 is the TIFF magic number, and a first-directory offset outside 8 to 16 is refused.
    if (block.U16(2) != 42 || firstIfd < 8 || firstIfd > 16)
        return result;

    // The first directory is taken to follow the TIFF header directly.
    const size_t ifd = 8;
    if (!block.Has(ifd, 2))
        return result;
    const uint32_t count = block.U16(ifd);
    if (!block.Has(ifd + 2, uint64_t{count} * 12))
        return result;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + size_t{i} * 12;
        const uint32_t tag = block.U16(entry);
        const uint32_t format = block.U16(entry + 2);
        // A rational is read through the offset in the entry's last four bytes, both halves as
        // signed 32-bit values; for example 300 over 1 gives 300.0, and a zero denominator gives
        // 0. A later entry with the same tag overwrites an earlier one.
        if ((tag == 0x011A || tag == 0x011B) && (format == 5 || format == 10)) {
            const uint32_t at = block.U32(entry + 8);
            if (!block.Has(at, 8))
                return result;
            const auto numerator = static_cast<int32_t>(block.U32(at));
            const auto denominator = static_cast<int32_t>(block.U32(at + 4));
            const float value = denominator == 0 ? 0.0f : float(numerator) / float(denominator);
            (tag == 0x011A ? result.xResolution : result.yResolution) = value;
        } else if (tag == 0x0128 && format == 3) {
            // A short value sits in the first two bytes of the value field in either byte order,
            // so it is read at entry + 8.
            result.resolutionUnit = UnitLength(block.U16(entry + 8), result.resolutionUnit);
        }
    }
    result.isExif = true;
    return result;
}
