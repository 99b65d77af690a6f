/*
 * Serializes hand-picked EXIF entries into an APP1 body: "Exif\0\0", then a TIFF header in the
 * builder's byte order, up to three directories and a trailing data area. The entry makers encode
 * each value with U16/U32, so its bytes already follow that order. Build works out every
 * directory's offset before writing any of them, so it can fill in links and out-of-line value
 * offsets in a single pass.
 */
#include "tests/core/ExifFixtures.h"

namespace exiffixture {

std::string Builder::U16(uint32_t v) const {
    std::string s(2, '\0');
    // Big-endian puts the high byte first: 0x1234 gives bytes 12 34, little-endian gives 34 12.
    s[m_big ? 0 : 1] = static_cast<char>(v >> 8);
    s[m_big ? 1 : 0] = static_cast<char>(v);
    return s;
}

std::string Builder::U32(uint32_t v) const {
    // Only the low 16 bits of each half reach U16's two bytes, so 0x12345678 little-endian becomes
    // 78 56 34 12.
    return m_big ? U16(v >> 16) + U16(v & 0xFFFF) : U16(v & 0xFFFF) + U16(v >> 16);
}

Entry Builder::Ascii(uint16_t tag, const std::string& text) const {
    // The count includes the terminating NUL, so "Canon" is counted as 6 bytes.
    return {tag, 2, static_cast<uint32_t>(text.size() + 1), text + '\0'};
}
Entry Builder::Undefined(uint16_t tag, const std::string& bytes) const {
    return {tag, 7, static_cast<uint32_t>(bytes.size()), bytes};
}
Entry Builder::Short(uint16_t tag, uint16_t value) const { return {tag, 3, 1, U16(value)}; }
Entry Builder::Long(uint16_t tag, uint32_t value) const { return {tag, 4, 1, U32(value)}; }
Entry Builder::Rational(uint16_t tag, uint32_t numerator, uint32_t denominator, uint16_t format) const {
    return {tag, format, 1, U32(numerator) + U32(denominator)};
}

std::string Builder::Build(const std::vector<Entry>& firstIn, const std::vector<Entry>& exif,
                           const std::vector<Entry>& thumbnail, uint32_t firstAt) const {
    std::vector<Entry> first = firstIn;
    const auto sizeOf = [](const std::vector<Entry>& entries) {
        return entries.empty() ? 0 : 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    };
    // This size already counts the 0x8769 link entry appended below. With 6 entries and a
    // non-empty exif list it is 2 + 12*7 + 4 = 90 bytes, so with firstAt 8 the EXIF directory
    // starts at 98.
    const uint32_t firstSize = 2 + 12 * static_cast<uint32_t>(first.size() + (exif.empty() ? 0 : 1)) + 4;
    const uint32_t exifAt = firstAt + firstSize;
    const uint32_t thumbnailAt = exifAt + sizeOf(exif);
    if (!exif.empty()) first.push_back(Long(0x8769, exifAt));
    uint32_t dataAt = thumbnailAt + sizeOf(thumbnail);
    std::string data;
    auto directory = [&](const std::vector<Entry>& entries, uint32_t next = 0) {
        std::string out = U16(static_cast<uint32_t>(entries.size()));
        for (const Entry& e : entries) {
            out += U16(e.tag) + U16(e.format) + U32(e.count);
            if (e.data.size() <= 4) {
                out += e.data + std::string(4 - e.data.size(), '\0');
            } else {
                // The offset is dataAt plus the bytes already stored, so the directories must be
                // emitted in the same order their sizes were summed above.
                out += U32(dataAt + static_cast<uint32_t>(data.size()));
                data += e.data;
            }
        }
        return out + U32(next);
    };
    std::string tiff = (m_big ? "MM" : "II") + U16(42) + U32(firstAt);
    // Offsets count from the TIFF header, whose 8 bytes come first, so firstAt must be at least 8;
    // the gap is zero-filled.
    tiff += std::string(firstAt - 8, '\0');
    tiff += directory(first, thumbnail.empty() ? 0 : thumbnailAt);
    if (!exif.empty()) tiff += directory(exif);
    if (!thumbnail.empty()) tiff += directory(thumbnail);
    return std::string("Exif\0\0", 6) + tiff + data;
}

}  // namespace exiffixture
