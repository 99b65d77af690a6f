/*
 * Checks picture bytes against the formats the programs' strict readers take and reports each
 * result as a PictureInfo: ok with width and height, or a problem text built by Fail with every
 * other field left at its default. Small little-endian and big-endian readers pull header fields
 * from fixed offsets. They check no bounds, so each caller tests the length first. ReadSkinBmp
 * validates the fixed BMP headers and the exact file size, and ReadBaselineJpeg walks the JPEG
 * marker segments up to the first baseline frame header.
 */
#include "tests/data/PictureFormats.h"

#include <cstdint>

namespace installed {

namespace {

// Little-endian 16-bit value: bytes 0x36 0x00 give 54.
uint32_t U16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
uint32_t Be16(const std::string& b, size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

PictureInfo Fail(const std::string& why) {
    PictureInfo info;
    info.problem = why;
    return info;
}

}  // namespace

PictureInfo ReadSkinBmp(const std::string& b) {
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return Fail("not a BMP");
    if (U32(b, 14) != 40) return Fail("header is not 40 bytes");
    if (U32(b, 10) != 54) return Fail("rows do not follow the header");
    const int32_t width = static_cast<int32_t>(U32(b, 18));
    const int32_t height = static_cast<int32_t>(U32(b, 22));
    if (width <= 0 || height <= 0) return Fail("not bottom-up or empty");
    if (U16(b, 26) != 1 || U16(b, 28) != 24 || U32(b, 30) != 0) return Fail("not 24-bit BI_RGB");
    // Rows of 24-bit pixels are padded to whole 4-byte words. Width 22 gives (528 + 31) / 32 * 4 =
    // 68 bytes for 66 bytes of pixels, so a 22 by 22 picture must be 54 + 68 * 22 = 1550 bytes.
    // The 64-bit arithmetic keeps a huge width read from the header from wrapping.
    const uint64_t stride = ((24ull * static_cast<uint64_t>(width) + 31) / 32) * 4;
    if (b.size() != 54 + stride * static_cast<uint64_t>(height)) return Fail("size does not match");
    if (U32(b, 2) != b.size()) return Fail("file size field wrong");
    PictureInfo info;
    info.ok = true;
    info.width = width;
    info.height = height;
    return info;
}

PictureInfo ReadBaselineJpeg(const std::string& b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
        static_cast<unsigned char>(b[1]) != 0xD8) {
        return Fail("not a JPEG");
    }
    size_t at = 2;
    while (at + 9 < b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return Fail("broken marker chain");
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return Fail("not baseline");
        }
        if (marker == 0xC0) {
            PictureInfo info;
            info.ok = true;
            info.height = static_cast<int>(Be16(b, at + 5));
            info.width = static_cast<int>(Be16(b, at + 7));
            return info;
        }
        // A segment's length counts its own two bytes but not the marker, so the next marker
        // starts 2 + length further on.
        at += 2 + Be16(b, at + 2);
    }
    return Fail("no frame header");
}

}  // namespace installed
