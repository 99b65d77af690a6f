// The square convolution of the Emboss dialog. Every output pixel reads the unfiltered
// picture only, so bands of rows run on all cores.
#include <algorithm>
#include <vector>

#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"
#include "editor/ops/PixelLoops.h"

namespace {

struct Tap {
    int32_t dx, dy;
    int32_t weight;
    ptrdiff_t byteOffset;  // from a true-colour pixel to its neighbour in memory
};

}  // namespace

bool CRaster::ApplyKernel(const int32_t* kernel, int size, int divisor, int offset) {
    if (!m_dib)
        return false;
    if (!kernel || size <= 0)
        return true;
    const int reach = size / 2;
    const int after = size - reach - 1;  // offsets run from -reach to after
    std::vector<Tap> taps;
    for (int k = -reach; k <= after; ++k) {
        for (int j = -reach; j <= after; ++j) {
            const int32_t weight = kernel[(j + reach) + size * (k + reach)];
            // Rows lie bottom-up: a row further down the picture is earlier in memory.
            if (weight != 0) {
                taps.push_back({j, k, weight, ptrdiff_t(j) * 3 - ptrdiff_t(k) * m_rowLength});
            }
        }
    }
    CRaster work(*this, true, true);
    if (work.IsEmpty())
        return false;
    QRect box(0, 0, Width(), Height());
    if (m_selection)
        box &= m_selection->boundingRect();
    const bool trueColour = BitCount() == 24;
    const bool transparency = TransparentIndex() >= 0;
    const int32_t width = Width(), height = Height();
    const auto result = [&](int64_t sum) {
        return BYTE(ClampChannel((divisor == 0 ? sum : sum / divisor) + offset));
    };
    const auto filterRows = [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            if (begin == box.top())
                SetProgress(100 * y / height);
            if (IsCancelled())
                return;
            const bool rowsInside = y - reach >= 0 && y + after < height;
            for (int32_t x = box.left(); x <= box.right(); ++x) {
                if (transparency && IsTransparentColour(*this, ReadPixel(x, y)))
                    continue;
                int64_t blue = 0, green = 0, red = 0;
                if (trueColour && rowsInside && x - reach >= 0 && x + after < width) {
                    const uint8_t* centre = Row(y) + size_t(x) * 3;
                    for (const Tap& tap : taps) {
                        const uint8_t* p = centre + tap.byteOffset;
                        blue += p[0] * tap.weight;
                        green += p[1] * tap.weight;
                        red += p[2] * tap.weight;
                    }
                } else {
                    // Points outside the picture read its outside colour.
                    for (const Tap& tap : taps) {
                        const RGBQUAD c = ReadPixel(x + tap.dx, y + tap.dy);
                        blue += c.rgbBlue * tap.weight;
                        green += c.rgbGreen * tap.weight;
                        red += c.rgbRed * tap.weight;
                    }
                }
                const RGBQUAD filtered{result(blue), result(green), result(red), 0};
                if (trueColour) {
                    StoreColour(work.Row(y) + size_t(x) * 3, filtered);
                } else {
                    work.WritePixel(x, y, filtered, false);
                }
            }
        }
    };
    if (trueColour) {
        ParallelBands(
            box.height(), int64_t{box.width()} * int64_t(taps.size() + 1),
            [&](int32_t begin, int32_t end) { filterRows(box.top() + begin, box.top() + end); });
    } else {
        // Palette pictures look colours up through the work copy's one-entry cache.
        filterRows(box.top(), box.top() + box.height());
    }
    TakeOver(work);
    return true;
}
