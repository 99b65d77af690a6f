#pragma once
// Small BMP files built byte by byte, in every layout the reader accepts.

#include <cstdint>
#include <string>

namespace bmpfixture {

struct Layout {
    unsigned headerSize = 40;  // 12, 40, 108 or 124
    unsigned bitCount = 24;    // 1, 4, 8, 16, 24 or 32
    bool topDown = false;
    bool bitfields = false;    // 16 bits as 5-6-5 or 32 bits as X8R8G8B8 through masks
    unsigned gapBeforePixels = 0;  // bytes between the colour table and the rows
};

// The colour every fixture gives pixel (x, y), as 0xRRGGBB; indexed layouts use a table whose
// entries are these colours, true-colour layouts store them directly (16 bits: reduced).
uint32_t ExpectedColor(const Layout& layout, int x, int y);

// A whole BMP file of width × height in the layout.
std::string MakeBmp(const Layout& layout, int width, int height);

// A plain 24-bit bottom-up BMP of the given 0xRRGGBB pixels (row-major, top line first).
std::string MakeBmp24(int width, int height, const uint32_t* pixels);

}  // namespace bmpfixture
