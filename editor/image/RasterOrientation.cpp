// Flips, mirrors and quarter turns of CRaster. The decoders use them to stand pictures upright;
// the regions and the alpha channel follow the pixels.
#include <cstring>
#include <memory>
#include <new>

#include "editor/image/Raster.h"

namespace {

// Reads the palette index of pixel x from a packed row. At 4 bits the high nibble comes first: x =
// 3 is the low nibble of byte 1. At 1 bit, bit 7 comes first: x = 10 is bit 5 of byte 1.
BYTE IndexInRow(const uint8_t* row, int bits, int32_t x) {
    switch (bits) {
        case 8:
            return row[x];
        case 4:
            return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        default:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

}  // namespace

void CRaster::ReplaceBy(CRaster& result) {
    // TakeOver drops this image's inner image; an orientation change must not lose it.
    std::unique_ptr<CRaster> inner = std::move(m_inner);
    TakeOver(result);
    m_inner = std::move(inner);
}

bool CRaster::FlipVertical() {
    if (!m_dib)
        return false;
    std::unique_ptr<uint8_t[]> spare(new (std::nothrow) uint8_t[m_rowLength]);
    if (!spare)
        return false;
    // Rows are swapped from both ends toward the middle: height 5 swaps 0 with 4 and 1 with 3, and
    // the odd middle row stays.
    for (int32_t top = 0, bottom = Height() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.get(), Row(top), m_rowLength);
        std::memcpy(Row(top), Row(bottom), m_rowLength);
        std::memcpy(Row(bottom), spare.get(), m_rowLength);
    }
    // The pixels are already flipped when a failure here answers false.
    if (m_alpha && !FlipAlpha())
        return false;
    const RECT whole{0, 0, Width(), Height()};
    // Both regions are computed from the old state before either one is changed.
    std::optional<QRegion> selection = FlipRegion(Selection(), whole);
    std::optional<QRegion> shape = FlipRegion(Shape(), whole);
    if (selection) {
        SetSelection(*selection, RGN_COPY);
    }
    // The old shape is dropped; when no flipped shape comes back, the image is left without one.
    m_shape.reset();
    if (shape)
        CombineShape(*shape, RGN_COPY);
    return true;
}

bool CRaster::MirrorHorizontal() {
    if (!m_dib)
        return false;
    std::unique_ptr<uint8_t[]> spare(new (std::nothrow) uint8_t[m_rowLength]);
    if (!spare)
        return false;
    const int32_t width = Width();
    const int bits = BitCount();
    for (int32_t y = 0; y < Height(); ++y) {
        uint8_t* row = Row(y);
        // The row is copied out first because it is rewritten in place while it is read in
        // mirrored order.
        std::memcpy(spare.get(), row, m_rowLength);
        if (bits == 24) {
            for (int32_t x = 0; x < width; ++x) {
                // With width 4, pixel 0 takes the 3 bytes of source pixel 3.
                std::memcpy(row + size_t(x) * 3, spare.get() + size_t(width - 1 - x) * 3, 3);
            }
        } else {
            for (int32_t x = 0; x < width; ++x) {
                // Packed depths go through WritePixelIndex, since several pixels share a byte.
                WritePixelIndex(x, y, IndexInRow(spare.get(), bits, width - 1 - x));
            }
        }
    }
    if (m_alpha && !MirrorAlpha())
        return false;
    const RECT whole{0, 0, Width(), Height()};
    std::optional<QRegion> selection = MirrorRegion(Selection(), whole);
    std::optional<QRegion> shape = MirrorRegion(Shape(), whole);
    if (selection)
        SetSelection(*selection, RGN_COPY);
    m_shape.reset();
    if (shape)
        CombineShape(*shape, RGN_COPY);
    return true;
}

// Builds a newWidth x newHeight picture whose pixel (x, y) is this image's pixel map(x, y),
// and hands it to the destination or installs it here.
template <typename MapToSource>
bool CRaster::BuildTurned(int32_t newWidth, int32_t newHeight, MapToSource map,
                          CRaster* destination) {
    if (!m_dib)
        return false;
    CRaster result;
    // The attributes carry over, and the buffer gets the new size with this image's depth and
    // type.
    result.CopyInfoBlock(*this);
    if (!result.CreateBuffer(newWidth, newHeight, BitCount(), Type()))
        return false;
    result.LoadPalette(Palette(), ColorsUsed());
    if (m_alpha && !result.CreateAlpha())
        return false;
    const int bits = BitCount();
    for (int32_t y = 0; y < newHeight; ++y) {
        // Progress runs from 0 up to below 100, one step a row.
        SetProgress(100 * y / newHeight);
        uint8_t* out = result.Row(y);
        for (int32_t x = 0; x < newWidth; ++x) {
            // map gives the source pixel for each target pixel.
            const auto [sx, sy] = map(x, y);
            if (bits == 24) {
                std::memcpy(out + size_t(x) * 3, Row(sy) + size_t(sx) * 3, 3);
            } else {
                result.WritePixelIndex(x, y, IndexInRow(Row(sy), bits, sx));
            }
            // AlphaAt and SetAlphaAt both turn y around for the bottom-up storage, so alpha
            // follows the pixel.
            if (m_alpha)
                result.SetAlphaAt(x, y, AlphaAt(sx, sy));
        }
    }
    if (destination) {
        destination->TakeOver(result);
    } else {
        ReplaceBy(result);
    }
    return true;
}

bool CRaster::TurnClockwise(CRaster* destination) {
    const int32_t height = Height();
    return BuildTurned(
        Height(), Width(),
        [height](int32_t x, int32_t y) {
            // The old height is captured. For a source 3 wide and 2 high, the new (0, 0) takes
            // source (0, 1), so the bottom-left pixel ends up at top-left.
            return std::pair<int32_t, int32_t>{y, height - 1 - x};
        },
        destination);
}

bool CRaster::TurnCounterClockwise(CRaster* destination) {
    const int32_t width = Width();
    return BuildTurned(
        Height(), Width(),
        [width](int32_t x, int32_t y) {
            // Target (0, 0) takes source (width - 1, 0), so the top-right pixel ends up at
            // top-left.
            return std::pair<int32_t, int32_t>{width - 1 - y, x};
        },
        destination);
}

void CRaster::ApplyOrientation(int orientation) {
    // Codes 2 to 8 are handled; 1 and any other value leave the picture as it is.
    switch (orientation) {
        case 2:
            MirrorHorizontal();
            break;
        // A flip followed by a mirror makes a half turn.
        case 3:
            FlipVertical();
            MirrorHorizontal();
            break;
        case 4:
            FlipVertical();
            break;
        case 5:  // transposed
            // Clockwise sends (x, y) to (h - 1 - y, x), and mirroring across the new width h gives
            // (y, x).
            TurnClockwise();
            MirrorHorizontal();
            break;
        case 6:
            TurnClockwise();
            break;
        case 7:  // transverse
            // Counterclockwise sends (x, y) to (y, w - 1 - x), and the mirror gives (h - 1 - y, w
            // - 1 - x).
            TurnCounterClockwise();
            MirrorHorizontal();
            break;
        case 8:
            TurnCounterClockwise();
            break;
        default:
            break;
    }
}
