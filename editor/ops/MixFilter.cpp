// Mix: blends a second picture, stretched over this one by nearest sample, into every pixel.
#include <algorithm>
#include <vector>

#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"
#include "editor/ops/PixelLoops.h"

namespace {

// For each of `count` positions, the nearest sample of the second picture, kept inside it: the
// last position can round one past its edge.
std::vector<int32_t> SampleMap(int32_t count, float factor, int32_t limit) {
    std::vector<int32_t> map(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        map[size_t(i)] = std::min(int32_t(i * double(factor) + 0.5), limit - 1);
    }
    return map;
}

}  // namespace

void CRaster::MixWith(const CRaster* second, int amount) {
    if (!m_dib || !second || second->IsEmpty())
        return;
    const int32_t width = Width(), height = Height();
    const std::vector<int32_t> columns =
        SampleMap(width, float(second->Width()) / float(width), second->Width());
    const std::vector<int32_t> rows =
        SampleMap(height, float(second->Height()) / float(height), second->Height());
    const auto blend = [amount](int a, int b) {
        return BYTE(ClampChannel(a + (b - a) * amount / 255));
    };
    const auto mixRows = [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            if (begin == 0)
                SetProgress(100 * y / height);
            if (IsCancelled())
                return;
            for (int32_t x = 0; x < width; ++x) {
                const RGBQUAD a = ReadPixel(x, y);
                const RGBQUAD b = second->ReadPixel(columns[size_t(x)], rows[size_t(y)]);
                WritePixel(x, y,
                           RGBQUAD{blend(a.rgbBlue, b.rgbBlue), blend(a.rgbGreen, b.rgbGreen),
                                   blend(a.rgbRed, b.rgbRed), a.rgbReserved},
                           false);
            }
        }
    };
    if (BitCount() == 24) {
        ParallelBands(height, width, mixRows);
    } else {
        mixRows(0, height);  // the nearest-colour cache is not shared between threads
    }
}
