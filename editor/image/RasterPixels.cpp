// Pixel, palette and bit-field access of CRaster: the inner loop of every filter, so nothing
// here allocates.
#include <bit>
#include <cstring>

#include "editor/image/Raster.h"
#include "platform/ByteOrder.h"

namespace {

// Packs blue into the low byte and the reserved byte into the top one, so {B 1, G 2, R 3, reserved
// 4} becomes 0x04030201. This is the cache key of NearestPaletteIndex.
DWORD PackColour(RGBQUAD c) {
    return DWORD{c.rgbBlue} | (DWORD{c.rgbGreen} << 8) | (DWORD{c.rgbRed} << 16) |
           (DWORD{c.rgbReserved} << 24);
}

// The channel a mask selects, scaled to 8 bits by its own width.
BYTE MaskedChannel(DWORD word, DWORD mask) {
    if (mask == 0)
        return 0;
    const int low = std::countr_zero(mask);
    const int width = std::popcount(mask);
    DWORD value = (word & mask) >> low;
    // Wider channels drop their low bits and narrower ones shift up. A 565 red mask 0xF800 gives
    // low 11 and width 5, so 31 becomes 248; a 10-bit channel loses its two lowest bits.
    value = width >= 8 ? value >> (width - 8) : value << (8 - width);
    return static_cast<BYTE>(value);
}

}  // namespace

// Off the picture or without pixels, returns the transparent index, or 0 when there is none.
// Four-bit rows hold even x in the high nibble, so x 5 reads the low nibble of byte 2. One-bit
// rows start at the top bit, so x 10 reads bit 5 of byte 1. Other depths give 0.
BYTE CRaster::ReadPixelIndex(int32_t x, int32_t y) const {
    if (!IsInside(x, y) || !m_dib) {
        return m_info.transparentIndex >= 0 ? static_cast<BYTE>(m_info.transparentIndex) : 0;
    }
    const uint8_t* row = Row(y);
    switch (BitCount()) {
        case 8:
            return row[x];
        case 4:
            return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        default:
            return 0;
    }
}

void CRaster::WritePixelIndex(int32_t x, int32_t y, BYTE index) {
    if (!IsInside(x, y) || !m_dib)
        return;
    uint8_t* row = Row(y);
    switch (BitCount()) {
        case 8:
            row[x] = index;
            break;
        case 4: {
            uint8_t& b = row[x >> 1];
            // Only the low nibble of index is kept: at even x the shifted value is cut to the
            // byte's high half.
            b = (x & 1) ? ((b & 0xF0) | (index & 0x0F)) : ((b & 0x0F) | (index << 4));
            break;
        }
        case 1: {
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            if (index & 1) {
                row[x >> 3] |= bit;
            } else {
                row[x >> 3] &= static_cast<uint8_t>(~bit);
            }
            break;
        }
        default:
            break;
    }
}

// Palette images give their palette entry. 24-bit images give blue, green, red with the
// background's reserved byte, and an alpha plane overrides that byte. Off the picture the result
// is the transparent colour, else the background when there are no pixels, else pixel (0, 0).
RGBQUAD CRaster::ReadPixel(int32_t x, int32_t y) const {
    if (m_dib && IsInside(x, y)) {
        RGBQUAD c;
        if (BitCount() < 24) {
            c = PaletteEntry(ReadPixelIndex(x, y));
        } else {
            const uint8_t* p = Row(y) + size_t(x) * 3;
            c = RGBQUAD{p[0], p[1], p[2], m_info.background.rgbReserved};
        }
        if (m_alpha)
            c.rgbReserved = AlphaAt(x, y);
        return c;
    }
    if (m_info.transparentIndex >= 0)
        return TransparentColor();
    if (!m_dib)
        return m_info.background;
    return ReadPixel(0, 0);
}

void CRaster::WritePixel(int32_t x, int32_t y, RGBQUAD colour, bool withAlpha) {
    if (!m_dib || !IsInside(x, y))
        return;
    // Palette images store the nearest entry and never take alpha, whatever withAlpha says.
    if (BitCount() < 24) {
        WritePixelIndex(x, y, NearestPaletteIndex(colour));
        return;
    }
    uint8_t* p = Row(y) + size_t(x) * 3;
    p[0] = colour.rgbBlue;
    p[1] = colour.rgbGreen;
    p[2] = colour.rgbRed;
    if (withAlpha && m_alpha)
        SetAlphaAt(x, y, colour.rgbReserved);
}

// Measures squared RGB distance and ignores the reserved byte. The strict < keeps the lowest index
// on ties, and an exact match stops the search. The start value 200000 is above the largest
// distance, 3 × 255² = 195075, so entry 0 is always taken first. The last answer is cached by
// packed colour until a palette setter clears it.
BYTE CRaster::NearestPaletteIndex(RGBQUAD colour) {
    if (!m_dib || ColorsUsed() == 0)
        return 0;
    const DWORD packed = PackColour(colour);
    if (m_info.cacheValid && m_info.cacheColor == packed)
        return m_info.cacheIndex;
    const RGBQUAD* palette = Palette();
    long best = 200000;
    BYTE bestIndex = 0;
    for (uint32_t i = 0; i < ColorsUsed(); ++i) {
        const long dr = long{palette[i].rgbRed} - colour.rgbRed;
        const long dg = long{palette[i].rgbGreen} - colour.rgbGreen;
        const long db = long{palette[i].rgbBlue} - colour.rgbBlue;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<BYTE>(i);
            if (distance == 0)
                break;
        }
    }
    m_info.cacheColor = packed;
    m_info.cacheIndex = bestIndex;
    m_info.cacheValid = 1;
    return bestIndex;
}

RGBQUAD CRaster::PaletteEntry(uint32_t index) const {
    // An index at or past ColorsUsed gives a zeroed RGBQUAD instead of reading past the palette.
    if (!m_dib || index >= ColorsUsed())
        return RGBQUAD{};
    return Palette()[index];
}

void CRaster::SetPaletteEntry(uint32_t index, RGBQUAD colour) {
    if (!m_dib || index >= ColorsUsed())
        return;
    Palette()[index] = colour;
    // The cached nearest index may no longer be the nearest once any entry changes.
    m_info.cacheValid = 0;
}

void CRaster::LoadPalette(const RGBQUAD* entries, uint32_t count) {
    if (m_dib && entries) {
        // Copies at most ColorsUsed entries of 4 bytes each. The cache is cleared even when
        // nothing was copied.
        std::memcpy(Palette(), entries, size_t{std::min(count, ColorsUsed())} * 4);
    }
    m_info.cacheValid = 0;
}

void CRaster::LoadPaletteChannels(uint32_t count, const BYTE* red, const BYTE* green,
                                  const BYTE* blue) {
    // A missing green takes red and a missing blue takes green, so red alone gives a gray palette.
    // Reserved bytes stay as they were.
    if (!green)
        green = red;
    if (!blue)
        blue = green;
    if (m_dib && red) {
        RGBQUAD* palette = Palette();
        const uint32_t n = std::min(count, ColorsUsed());
        for (uint32_t i = 0; i < n; ++i) {
            palette[i].rgbBlue = blue[i];
            palette[i].rgbGreen = green[i];
            palette[i].rgbRed = red[i];
        }
    }
    m_info.cacheValid = 0;
}

void CRaster::MakeGrayPalette() {
    if (!m_dib || ColorsUsed() < 2)
        return;
    // The step is an integer: 16 colours give 255 / 15 = 17, which reaches 255, and 2 colours give
    // 255.
    const uint32_t step = 255 / (ColorsUsed() - 1);
    RGBQUAD* palette = Palette();
    for (uint32_t i = 0; i < ColorsUsed(); ++i) {
        const BYTE v = static_cast<BYTE>(i * step);
        palette[i].rgbBlue = palette[i].rgbGreen = palette[i].rgbRed = v;
    }
    m_info.cacheValid = 0;
}

bool CRaster::HasGrayPalette() const {
    if (!m_dib || ColorsUsed() == 0)
        return false;
    const RGBQUAD* palette = Palette();
    for (uint32_t i = 0; i < ColorsUsed(); ++i) {
        // Entry i must hold i in every channel, so only the 0, 1, 2, ... ramp passes. The 17-step
        // ramp that MakeGrayPalette builds for 16 colours does not.
        if (palette[i].rgbBlue != i || palette[i].rgbGreen != i || palette[i].rgbRed != i) {
            return false;
        }
    }
    return true;
}

RGBQUAD CRaster::TransparentColor() const {
    // Only palette images take the transparent colour from the palette. 24-bit images use the
    // background even when an index is set.
    if (BitCount() < 24 && m_info.transparentIndex >= 0) {
        return PaletteEntry(static_cast<uint32_t>(m_info.transparentIndex));
    }
    return m_info.background;
}

void CRaster::SwapRedBlue(uint8_t* row, size_t length) const {
    if (BitCount() != 24 || !row)
        return;
    // Only whole 3-byte triples within the clipped length are swapped, and any trailing bytes stay
    // as they were.
    length = std::min<size_t>(length, m_rowLength);
    for (size_t i = 0; i + 2 < length; i += 3) std::swap(row[i], row[i + 2]);
}

void CRaster::ExpandBitfields(const uint8_t* source, DWORD redMask, DWORD greenMask, DWORD blueMask,
                              int bits) {
    if (!m_dib || BitCount() != 24 || !source || (bits != 16 && bits != 32))
        return;
    const size_t width = static_cast<size_t>(Width());
    // Sixteen-bit source rows are padded to 4 bytes, so width 5 gives (5 + 1) / 2 × 4 = 12 bytes.
    // 32-bit rows need no padding.
    const size_t sourceRow = bits == 16 ? ((width + 1) / 2) * 4 : width * 4;
    // 32-bit rows without masks hold blue, green, red and a spare byte.
    const bool plainBytes = bits == 32 && (redMask | greenMask | blueMask) == 0;
    uint8_t* bits24 = Bits();
    for (size_t r = static_cast<size_t>(Height()); r-- > 0;) {
        const uint8_t* in = source + r * sourceRow;
        uint8_t* out = bits24 + r * m_rowLength;
        for (size_t x = width; x-- > 0;) {
            BYTE b, g, red;
            if (plainBytes) {
                b = in[4 * x];
                g = in[4 * x + 1];
                red = in[4 * x + 2];
            } else {
                // Sixteen-bit and 32-bit words are read little-endian, and a zero mask gives that
                // channel 0.
                const DWORD w = bits == 16 ? DWORD{le::Read16(in + 2 * x)} : le::Read32(in + 4 * x);
                b = MaskedChannel(w, blueMask);
                g = MaskedChannel(w, greenMask);
                red = MaskedChannel(w, redMask);
            }
            out[3 * x] = b;
            out[3 * x + 1] = g;
            out[3 * x + 2] = red;
        }
    }
}

void CRaster::FillBytes(BYTE value) {
    // Writes the raw byte into all ImageSize bytes. At 8 bits it becomes each pixel's index, and
    // at 24 bits each channel's value.
    if (m_dib)
        std::memset(Bits(), value, ImageSize());
}
