// Rotation by any angle. Each result point takes the nearest source point of the inverse
// rotation; the runs of points that come from inside the picture (and its shape or selection)
// become the new shape or selection region, so the uncovered corners never show.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"
#include "editor/ops/PixelLoops.h"

namespace {

// Nearest whole number, halves rounded up, for negative values too: rounding toward zero
// after adding a half would shift negative coordinates and lose a row or column.
int32_t Round(double v) {
    return int32_t(std::floor(v + 0.5));
}

// Which source points count as inside: the picture, cut to a region when there is one.
class InsideTest {
public:
    InsideTest(const QRegion* region, int32_t width, int32_t height)
        : m_width(width), m_height(height) {
        if (!region)
            return;
        if (region->rectCount() == 1) {
            m_box = region->boundingRect() & QRect(0, 0, width, height);
            m_useBox = true;
            return;
        }
        m_mask.assign(size_t(width) * size_t(height), 0);
        for (const PixelSpan& span : RegionSpans(region, width, height)) {
            std::fill_n(
                m_mask.begin() + ptrdiff_t(size_t(span.y) * size_t(width) + size_t(span.left)),
                span.right - span.left, uint8_t{1});
        }
    }
    // A small copy of the test for the inner loop; it reads the mask owned by the test.
    struct View {
        int32_t width, height;
        bool useBox;
        QRect box;
        const uint8_t* mask;
        bool operator()(int32_t x, int32_t y) const {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return false;
            if (useBox)
                return box.contains(x, y);
            return !mask || mask[size_t(y) * size_t(width) + size_t(x)] != 0;
        }
    };
    View Look() const {
        return View{m_width, m_height, m_useBox, m_box, m_mask.empty() ? nullptr : m_mask.data()};
    }

private:
    int32_t m_width, m_height;
    bool m_useBox = false;
    QRect m_box;
    std::vector<uint8_t> m_mask;
};

// One row's runs of covered columns, [first, last).
using Runs = std::vector<std::pair<int32_t, int32_t>>;

// The region of the runs, in the banded form a region keeps: rows with the same runs are
// joined into one band.
QRegion RegionOfRuns(const std::vector<Runs>& rows) {
    std::vector<QRect> rects;
    size_t r = 0;
    while (r < rows.size()) {
        size_t next = r + 1;
        while (next < rows.size() && rows[next] == rows[r]) ++next;
        for (const auto& [first, last] : rows[r]) {
            rects.emplace_back(first, int(r), last - first, int(next - r));
        }
        r = next;
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

// A new image like the source (info block, depth, type, colour table, a cleared alpha channel
// when the source has one) of the given size.
bool MakeLike(const CRaster& source, int32_t width, int32_t height, CRaster& result) {
    result.CopyInfoBlock(source);
    if (!result.CreateBuffer(width, height, source.BitCount(), source.Type()))
        return false;
    result.LoadPalette(source.Palette(), source.ColorsUsed());
    return !source.HasAlpha() || result.CreateAlpha();
}

template <int Bits, bool WithAlpha>
void CopyPoint(const CRaster& from, int32_t fx, int32_t fy, CRaster& to, int32_t tx, int32_t ty) {
    switch (Bits) {
        case 24:
            std::memcpy(to.Row(ty) + size_t(tx) * 3, from.Row(fy) + size_t(fx) * 3, 3);
            break;
        case 8:
            to.Row(ty)[tx] = from.Row(fy)[fx];
            break;
        default:
            to.WritePixelIndex(tx, ty, from.ReadPixelIndex(fx, fy));
            break;
    }
    if (WithAlpha)
        to.SetAlphaAt(tx, ty, from.AlphaAt(fx, fy));
}

// The copy for the picture's depth, chosen once rather than for every point.
using PointCopier = void (*)(const CRaster&, int32_t, int32_t, CRaster&, int32_t, int32_t);
PointCopier CopierFor(const CRaster& image) {
    const bool alpha = image.HasAlpha();
    switch (image.BitCount()) {
        case 24:
            return alpha ? CopyPoint<24, true> : CopyPoint<24, false>;
        case 8:
            return alpha ? CopyPoint<8, true> : CopyPoint<8, false>;
        default:
            return alpha ? CopyPoint<1, true> : CopyPoint<1, false>;
    }
}

// The inverse rotation of result points to source points, with the result's size.
struct Rotation {
    double c = 1, s = 0;
    bool quarterTurn = true;  // c and s are 0 or ±1: the mapping is exact in integers
    int32_t minX = 0, minY = 0;
    int64_t width = 0, height = 0;

    Rotation(float angle, int32_t sourceWidth, int32_t sourceHeight) {
        if (std::fmod(angle, 90.0f) == 0.0f && std::abs(angle) < 1e6f) {
            // Quarter turns exactly: a cosine of 1e-17 must not move a corner across a half.
            const int quarter = ((int(angle / 90.0f) % 4) + 4) % 4;
            c = quarter == 0 ? 1 : (quarter == 2 ? -1 : 0);
            s = quarter == 1 ? 1 : (quarter == 3 ? -1 : 0);
        } else {
            const double theta = angle * 0.017453292519444445;
            c = std::cos(theta);
            s = std::sin(theta);
            quarterTurn = false;
        }
        // The forward images of the grid's corners: x' = x c - y s, y' = x s + y c.
        const int32_t w1 = sourceWidth - 1, h1 = sourceHeight - 1;
        const int32_t xs[4] = {0, Round(w1 * c), Round(-h1 * s), Round(w1 * c - h1 * s)};
        const int32_t ys[4] = {0, Round(w1 * s), Round(h1 * c), Round(w1 * s + h1 * c)};
        minX = *std::min_element(xs, xs + 4);
        minY = *std::min_element(ys, ys + 4);
        width = int64_t{*std::max_element(xs, xs + 4)} - minX + 1;
        height = int64_t{*std::max_element(ys, ys + 4)} - minY + 1;
    }

    // The nearest source point of result point (i, r).
    void SourceOf(int32_t i, int32_t r, int32_t& sx, int32_t& sy) const {
        if (quarterTurn) {
            const int32_t x = minX + i, y = minY + r, ci = int32_t(c), si = int32_t(s);
            sx = x * ci + y * si;
            sy = y * ci - x * si;
        } else {
            const double x = minX + i, y = minY + r;
            sx = Round(x * c + y * s);
            sy = Round(y * c - x * s);
        }
    }
};

// Fills result rows [begin, end) and records their runs of covered columns. Rows are done in
// groups, a block of columns at a time, so that the source points read for one block stay
// close together in memory whatever the angle.
template <int Bits, bool WithAlpha>
void RotateRows(const Rotation rotation, CRaster& image, const InsideTest::View inside,
                CRaster& result, std::vector<Runs>& runs, int32_t begin, int32_t end) {
    constexpr int32_t kGroupRows = 32, kBlockColumns = 64;
    const int32_t width = int32_t(rotation.width);
    const uint8_t* const pixels = image.Bits();
    const size_t rowLength = image.RowLength();
    const int32_t bottom = image.Height() - 1;
    std::vector<int32_t> runStart(kGroupRows);
    for (int32_t group = begin; group < end; group += kGroupRows) {
        if (begin == 0)
            image.SetProgress(int32_t(100 * int64_t{group} / rotation.height));
        if (image.IsCancelled())
            return;
        const int32_t groupEnd = std::min(group + kGroupRows, end);
        std::fill(runStart.begin(), runStart.end(), -1);
        for (int32_t block = 0; block < width; block += kBlockColumns) {
            const int32_t blockEnd = std::min(block + kBlockColumns, width);
            for (int32_t r = group; r < groupEnd; ++r) {
                int32_t& open = runStart[size_t(r - group)];
                uint8_t* out = result.Row(r);
                for (int32_t i = block; i < blockEnd; ++i) {
                    int32_t sx, sy;
                    rotation.SourceOf(i, r, sx, sy);
                    if (!inside(sx, sy)) {
                        if (open >= 0)
                            runs[size_t(r)].emplace_back(open, i);
                        open = -1;
                        continue;
                    }
                    const uint8_t* in = pixels + size_t(bottom - sy) * rowLength;
                    if constexpr (Bits == 24) {
                        std::memcpy(out + size_t(i) * 3, in + size_t(sx) * 3, 3);
                    } else if constexpr (Bits == 8) {
                        out[i] = in[sx];
                    } else {
                        result.WritePixelIndex(i, r, image.ReadPixelIndex(sx, sy));
                    }
                    if constexpr (WithAlpha)
                        result.SetAlphaAt(i, r, image.AlphaAt(sx, sy));
                    if (open < 0)
                        open = i;
                }
            }
        }
        for (int32_t r = group; r < groupEnd; ++r) {
            if (runStart[size_t(r - group)] >= 0) {
                runs[size_t(r)].emplace_back(runStart[size_t(r - group)], width);
            }
        }
    }
}

template <int Bits, bool WithAlpha>
void RotateAllRows(const Rotation& rotation, CRaster& image, const InsideTest& inside,
                   CRaster& result, std::vector<Runs>& runs) {
    ParallelBands(int32_t(rotation.height), rotation.width, [&](int32_t begin, int32_t end) {
        RotateRows<Bits, WithAlpha>(rotation, image, inside.Look(), result, runs, begin, end);
    });
}

// The result cut to the box of its covered points, the region moved along.
bool CutToBox(const CRaster& image, CRaster& result, QRegion& region) {
    const QRect box = region.boundingRect();
    if (region.isEmpty() || box == QRect(0, 0, result.Width(), result.Height()))
        return true;
    CRaster cut;
    if (!MakeLike(image, box.width(), box.height(), cut))
        return false;
    const PointCopier copy = CopierFor(result);
    for (int32_t k = 0; k < box.height(); ++k) {
        for (int32_t j = 0; j < box.width(); ++j) {
            copy(result, j + box.left(), k + box.top(), cut, j, k);
        }
    }
    region.translate(-box.left(), -box.top());
    result.TakeOver(cut);
    return true;
}

bool RotateImage(CRaster& image, float angle, bool bySelection) {
    if (image.IsEmpty() || !std::isfinite(angle))
        return false;
    const Rotation rotation(angle, image.Width(), image.Height());
    if (rotation.width > kMaxRasterSide || rotation.height > kMaxRasterSide)
        return false;
    CRaster result;
    if (!MakeLike(image, int32_t(rotation.width), int32_t(rotation.height), result))
        return false;
    const InsideTest inside(bySelection ? image.Selection() : image.Shape(), image.Width(),
                            image.Height());
    std::vector<Runs> runs(static_cast<size_t>(rotation.height));
    const bool alpha = image.HasAlpha();
    switch (image.BitCount()) {
        case 24:
            (alpha ? RotateAllRows<24, true> : RotateAllRows<24, false>)(rotation, image, inside,
                                                                         result, runs);
            break;
        case 8:
            (alpha ? RotateAllRows<8, true> : RotateAllRows<8, false>)(rotation, image, inside,
                                                                       result, runs);
            break;
        default:
            (alpha ? RotateAllRows<1, true> : RotateAllRows<1, false>)(rotation, image, inside,
                                                                       result, runs);
            break;
    }
    QRegion region = RegionOfRuns(runs);
    if (!CutToBox(image, result, region))
        return false;
    image.TakeOver(result);
    if (bySelection) {
        image.SetSelection(region, CRaster::RGN_COPY);
    } else {
        image.CombineShape(region, CRaster::RGN_COPY);
    }
    return true;
}

}  // namespace

bool CRaster::Rotate(float angle) {
    return RotateImage(*this, angle, false);
}

bool CRaster::RotateSelection(float angle) {
    return RotateImage(*this, angle, true);
}
