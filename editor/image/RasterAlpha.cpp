// The alpha channel of CRaster: one byte a pixel, rows bottom-up like the pixel rows.
#include <cstring>
#include <new>

#include "editor/image/Raster.h"

bool CRaster::CreateAlpha() {
    // DeleteAlpha runs first, so calling this again replaces the old channel; while m_sharingOwner
    // is set, the old buffer is only let go, not freed.
    DeleteAlpha();
    if (Width() <= 0 || Height() <= 0)
        return false;
    // Both sides are cast before multiplying, so the byte count is never formed in int32_t.
    const size_t size = size_t(Width()) * size_t(Height());
    // With nothrow, a failed allocation gives null and the call answers false instead of throwing.
    m_alpha = new (std::nothrow) uint8_t[size];
    if (!m_alpha)
        return false;
    std::memset(m_alpha, 0, size);
    return true;
}

void CRaster::DeleteAlpha() {
    if (!m_sharingOwner)
        delete[] m_alpha;
    m_alpha = nullptr;
}

void CRaster::ClearAlpha() {
    if (m_alpha)
        std::memset(m_alpha, 0, size_t(Width()) * size_t(Height()));
}

void CRaster::SetAlphaAt(int32_t x, int32_t y, BYTE value) {
    if (!m_alpha || !IsInside(x, y))
        return;
    // Storage is bottom-up, so the top row y = 0 lands in the last stored row: with height 4, (x,
    // 0) is byte 3 * width + x.
    m_alpha[size_t(Height() - 1 - y) * size_t(Width()) + size_t(x)] = value;
}

BYTE CRaster::AlphaAt(int32_t x, int32_t y) const {
    // A missing channel or a point outside the picture reads as fully transparent 0.
    if (!m_alpha || !IsInside(x, y))
        return 0;
    return m_alpha[size_t(Height() - 1 - y) * size_t(Width()) + size_t(x)];
}

bool CRaster::FlipAlpha() {
    if (!m_alpha)
        return false;
    const size_t width = size_t(Width());
    const size_t height = size_t(Height());
    uint8_t* flipped = new (std::nothrow) uint8_t[width * height];
    if (!flipped)
        return false;
    for (size_t r = 0; r < height; ++r) {
        // Row r moves to row height - 1 - r; with height 3 that is 0 to 2, 1 to 1 and 2 to 0.
        std::memcpy(flipped + (height - 1 - r) * width, m_alpha + r * width, width);
    }
    // The old buffer goes through DeleteAlpha, so a shared buffer is not freed here.
    DeleteAlpha();
    m_alpha = flipped;
    return true;
}

bool CRaster::MirrorAlpha() {
    if (!m_alpha)
        return false;
    const size_t width = size_t(Width());
    const size_t height = size_t(Height());
    uint8_t* mirrored = new (std::nothrow) uint8_t[width * height];
    if (!mirrored)
        return false;
    for (size_t r = 0; r < height; ++r) {
        const uint8_t* in = m_alpha + r * width;
        uint8_t* out = mirrored + r * width;
        // Pixel x moves to width - 1 - x; with width 5, 0 goes to 4.
        for (size_t x = 0; x < width; ++x) out[width - 1 - x] = in[x];
    }
    DeleteAlpha();
    m_alpha = mirrored;
    return true;
}

bool CRaster::AlphaToImage(CRaster* target) const {
    if (!m_alpha || !target)
        return false;
    // Each alpha byte becomes the palette index of an 8-bit picture of the same size, shown
    // through the gray palette set below.
    CRaster gray(Width(), Height(), 8, kImageUnknown);
    if (gray.IsEmpty())
        return false;
    for (int32_t y = 0; y < Height(); ++y) {
        uint8_t* row = gray.Row(y);
        for (int32_t x = 0; x < Width(); ++x) row[x] = AlphaAt(x, y);
    }
    gray.MakeGrayPalette();
    // If the gray picture could not be made, target is left unchanged.
    target->TakeOver(gray);
    return true;
}
