// Rotation by any angle. Each result point takes the nearest source point of the inverse
// rotation; the runs of points that come from inside the picture (and its shape or selection)
// become the new shape or selection region, so the uncovered corners never show.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "editor/ParallelRows.h"
#include "editor/PixelLoops.h"
#include "editor/Raster.h"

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
    bool operator()(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        if (m_useBox)
            return m_box.contains(x, y);
        return m_mask.empty() || m_mask[size_t(y) * size_t(m_width) + size_t(x)] != 0;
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

void CopyPoint(const CRaster& from, int32_t fx, int32_t fy, CRaster& to, int32_t tx, int32_t ty) {
    switch (from.BitCount()) {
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
    if (from.HasAlpha())
        to.SetAlphaAt(tx, ty, from.AlphaAt(fx, fy));
}

bool RotateImage(CRaster& image, float angle, bool bySelection) {
    if (image.IsEmpty() || !std::isfinite(angle))
        return false;
    double c, s;
    if (std::fmod(angle, 90.0f) == 0.0f && std::abs(angle) < 1e6f) {
        // Quarter turns exactly: a cosine of 1e-17 must not move a corner across a half.
        const int quarter = ((int(angle / 90.0f) % 4) + 4) % 4;
        c = quarter == 0 ? 1 : (quarter == 2 ? -1 : 0);
        s = quarter == 1 ? 1 : (quarter == 3 ? -1 : 0);
    } else {
        const double theta = angle * 0.017453292519444445;
        c = std::cos(theta);
        s = std::sin(theta);
    }
    const int32_t w1 = image.Width() - 1, h1 = image.Height() - 1;
    const int32_t xs[4] = {0, Round(w1 * c), Round(-h1 * s), Round(w1 * c - h1 * s)};
    const int32_t ys[4] = {0, Round(w1 * s), Round(h1 * c), Round(w1 * s + h1 * c)};
    const int32_t minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const int32_t minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    const int64_t width = int64_t{maxX} - minX + 1, height = int64_t{maxY} - minY + 1;
    if (width > kMaxRasterSide || height > kMaxRasterSide)
        return false;

    CRaster result;
    if (!MakeLike(image, int32_t(width), int32_t(height), result))
        return false;
    const InsideTest inside(bySelection ? image.Selection() : image.Shape(), image.Width(),
                            image.Height());
    std::vector<Runs> runs(static_cast<size_t>(height));
    ParallelBands(int32_t(height), width, [&](int32_t begin, int32_t end) {
        for (int32_t r = begin; r < end; ++r) {
            if (begin == 0)
                image.SetProgress(int32_t(100 * int64_t{r} / height));
            if (image.IsCancelled())
                return;
            const double y = minY + r;
            int32_t runStart = -1;
            for (int32_t i = 0; i < int32_t(width); ++i) {
                const double x = minX + i;
                const int32_t sx = Round(x * c + y * s), sy = Round(y * c - x * s);
                if (inside(sx, sy)) {
                    CopyPoint(image, sx, sy, result, i, r);
                    if (runStart < 0)
                        runStart = i;
                } else if (runStart >= 0) {
                    runs[size_t(r)].emplace_back(runStart, i);
                    runStart = -1;
                }
            }
            if (runStart >= 0)
                runs[size_t(r)].emplace_back(runStart, int32_t(width));
        }
    });
    QRegion region = RegionOfRuns(runs);
    const QRect box = region.boundingRect();
    if (!region.isEmpty() && box.size() != QSize(int(width), int(height))) {
        CRaster cut;
        if (!MakeLike(image, box.width(), box.height(), cut))
            return false;
        for (int32_t k = 0; k < box.height(); ++k) {
            for (int32_t j = 0; j < box.width(); ++j) {
                CopyPoint(result, j + box.left(), k + box.top(), cut, j, k);
            }
        }
        region.translate(-box.left(), -box.top());
        result.TakeOver(cut);
    }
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
