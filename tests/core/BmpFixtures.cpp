/*
 * Builds BMP files in memory, byte by byte, and gives the colour each pixel is meant to decode to,
 * so reader tests can compare every pixel. `MakeBmp` takes a `Layout` and lays out the file
 * header, the info header, optional masks, the colour table, an optional gap and padded rows.
 * `ExpectedColor` uses the same index and colour formulas, reduced the same way for 16 bits, so
 * the two must change together. `MakeBmp24` writes given pixels in the plain 24-bit layout.
 */
#include "tests/core/BmpFixtures.h"

#include <vector>

namespace bmpfixture {
namespace {

// Sixteen table colours as 0xRRGGBB. One-bit images use the first two entries, and every other
// indexed layout uses all sixteen.
const uint32_t kPalette[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080,
                               0x123456, 0xABCDEF, 0x102030, 0x405060, 0x708090, 0xA0B0C0,
                               0xD0E0F0, 0x0F0F0F, 0xF0F0F0, 0x7F007F};

unsigned ColorCount(const Layout& l) { return l.bitCount == 1 ? 2 : 16; }
// Spreads indices over the picture: with 16 colours, pixel (2, 1) gets (2 + 3) % 16 = 5.
unsigned IndexAt(const Layout& l, int x, int y) { return (x + 3 * y) % ColorCount(l); }

// Writes little-endian into a string that is already large enough; nothing is appended.
void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v) {
    Put16(s, at, v);
    Put16(s, at + 2, v >> 16);
}

// Gives each channel its own pattern so that a swapped channel or row shows up. For example, (1,
// 1) gives red 37, green 71 and blue 91.
uint32_t TrueColor(int x, int y) {
    return (static_cast<uint32_t>(x * 37 % 256) << 16) | (static_cast<uint32_t>(y * 71 % 256) << 8) |
           static_cast<uint32_t>((x * y + 90) % 256);
}

}  // namespace

uint32_t ExpectedColor(const Layout& l, int x, int y) {
    if (l.bitCount <= 8) return kPalette[IndexAt(l, x, y)];
    uint32_t c = TrueColor(x, y);
    if (l.bitCount != 16) return c;
    unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // For red 37 with masks: 37 >> 3 = 4, and 4 × 255 / 31 = 32.
    if (l.bitfields) {
        // 5-6-5 scaled back to 8 bits by value × 255 / maximum.
        r = (r >> 3) * 255 / 31;
        g = (g >> 2) * 255 / 63;
        b = (b >> 3) * 255 / 31;
    } else {
        // Without masks, 16 bits are 5-5-5: the top five bits are kept and their top three are
        // repeated below them. Red 37 keeps 32 and adds 37 >> 5 = 1, giving 33.
        auto expand = [](unsigned v) { return ((v >> 3) << 3) | (v >> 5); };
        r = expand(r);
        g = expand(g);
        b = expand(b);
    }
    return (r << 16) | (g << 8) | b;
}

std::string MakeBmp(const Layout& l, int width, int height) {
    // A 12-bit header is the core form, with 16-bit width and height and 3-byte table entries. All
    // other header sizes use 32-bit fields and 4-byte entries.
    const bool core = l.headerSize == 12;
    // The core header has no colour count: its table is always full.
    const unsigned colors = l.bitCount > 8 ? 0 : core ? 1u << l.bitCount : ColorCount(l);
    const unsigned entrySize = core ? 3 : 4;
    // Only a 40-byte header needs the three masks placed after it. The 108 and 124-byte headers
    // already contain them at the same offset, 54.
    const unsigned masksAfterHeader = (l.bitfields && l.headerSize == 40) ? 12 : 0;
    // 14 is the file header. For example, a 40-byte header with masks puts the table at 66.
    const size_t tableAt = 14 + l.headerSize + masksAfterHeader;
    const size_t pixelsAt = tableAt + colors * entrySize + l.gapBeforePixels;
    // Rows are padded to a multiple of 4 bytes. A 24-bit row of width 5 needs 15 bytes and takes
    // (120 + 31) / 32 × 4 = 16.
    const size_t rowLength = ((width * l.bitCount + 31) / 32) * 4;
    std::string s(pixelsAt + rowLength * height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<uint32_t>(s.size()));
    Put32(s, 10, static_cast<uint32_t>(pixelsAt));
    Put32(s, 14, l.headerSize);
    if (core) {
        Put16(s, 18, width);
        Put16(s, 20, height);
        Put16(s, 22, 1);
        Put16(s, 24, l.bitCount);
    } else {
        Put32(s, 18, width);
        // A negative height marks a top-down file.
        Put32(s, 22, l.topDown ? -height : height);
        Put16(s, 26, 1);
        Put16(s, 28, l.bitCount);
        // 3 selects bit-field compression and 0 selects none.
        Put32(s, 30, l.bitfields ? 3 : 0);
        Put32(s, 46, colors);  // explicit count: the table may be short
        if (l.bitfields) {
            uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
            // 32-bit images with masks use 8 bits per channel. The 16-bit defaults above are
            // 5-6-5.
            if (l.bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
            const size_t at = 54;  // after a 40-byte header, or inside a V4/V5 one
            for (int i = 0; i < 3; ++i) Put32(s, at + 4 * i, masks[i]);
        }
    }
    // Entries past 16, such as in the 256-entry core table for 8 bits, stay zero, because no pixel
    // uses them.
    for (unsigned i = 0; i < colors && i < 16; ++i) {
        s[tableAt + i * entrySize + 0] = static_cast<char>(kPalette[i]);
        s[tableAt + i * entrySize + 1] = static_cast<char>(kPalette[i] >> 8);
        s[tableAt + i * entrySize + 2] = static_cast<char>(kPalette[i] >> 16);
    }
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the picture's last line first.
        int fileRow = l.topDown ? y : height - 1 - y;
        size_t row = pixelsAt + fileRow * rowLength;
        for (int x = 0; x < width; ++x) {
            unsigned index = l.bitCount <= 8 ? IndexAt(l, x, y) : 0;
            uint32_t c = TrueColor(x, y);
            unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            switch (l.bitCount) {
            // One-bit pixels fill each byte from the high bit down, and four-bit pixels fill the
            // high nibble first. The string starts zeroed, so OR-ing is enough.
            case 1: s[row + x / 8] |= static_cast<char>(index << (7 - x % 8)); break;
            case 4: s[row + x / 2] |= static_cast<char>(index << (x % 2 ? 0 : 4)); break;
            case 8: s[row + x] = static_cast<char>(index); break;
            case 16:
                // Writes 5-6-5 when masks are used and 5-5-5 otherwise, matching the two branches
                // of `ExpectedColor`.
                Put16(s, row + x * 2,
                      l.bitfields ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                  : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                break;
            case 24:
            case 32:
                // Stored in blue, green, red order. For 32 bits the fourth byte stays zero.
                s[row + x * (l.bitCount / 8) + 0] = static_cast<char>(b);
                s[row + x * (l.bitCount / 8) + 1] = static_cast<char>(g);
                s[row + x * (l.bitCount / 8) + 2] = static_cast<char>(r);
                break;
            }
        }
    }
    return s;
}

// The header is fixed at 54 bytes, a 14-byte file header plus a 40-byte info header, and the
// pixels start right after it with no table. `pixels` must hold width × height entries.
std::string MakeBmp24(int width, int height, const uint32_t* pixels) {
    const size_t rowLength = ((width * 24 + 31) / 32) * 4;
    std::string s(54 + rowLength * height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<uint32_t>(s.size()));
    Put32(s, 10, 54);
    Put32(s, 14, 40);
    Put32(s, 18, width);
    Put32(s, 22, height);
    Put16(s, 26, 1);
    Put16(s, 28, 24);
    for (int y = 0; y < height; ++y) {
        size_t row = 54 + (height - 1 - y) * rowLength;
        for (int x = 0; x < width; ++x) {
            uint32_t c = pixels[y * width + x];
            s[row + x * 3 + 0] = static_cast<char>(c);
            s[row + x * 3 + 1] = static_cast<char>(c >> 8);
            s[row + x * 3 + 2] = static_cast<char>(c >> 16);
        }
    }
    return s;
}

}  // namespace bmpfixture
