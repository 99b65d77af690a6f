/*
 * Resizes a raster and scales its selection and shape regions to match. Nearest sampling maps each
 * target row and column to one source row and column, then copies pixels or palette indices.
 * Smooth scaling is used only for 24-bit pictures. It runs a triangle filter with fixed-point
 * weights: a horizontal pass into an intermediate buffer, then a vertical pass out of it. The
 * alpha channel goes through the same filter as a one-byte plane. ReduceInto averages whole blocks
 * of source pixels instead, and ResampleImage builds its result in a separate raster before
 * handing it over.
 */
#include "editor/ops/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "editor/image/ParallelRows.h"

namespace {

// For each of `count` target positions, the source position whose cell holds the target
// cell's centre.
std::vector<int32_t> NearestMap(int32_t count, int32_t sourceCount) {
    std::vector<int32_t> map(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // The target cell's centre (i + 0.5) is computed in halves as (2i + 1) / 2count, in 64-bit
        // so large sizes cannot overflow. For count 4 and sourceCount 10 it gives 1, 3, 6, 8. The
        // result stays below sourceCount because 2i + 1 < 2count.
        map[size_t(i)] = int32_t((int64_t{2} * i + 1) * sourceCount / (int64_t{2} * count));
    }
    return map;
}

void ScaleNearest(const CRaster& source, CRaster& result) {
    const int32_t width = result.Width(), height = result.Height();
    const std::vector<int32_t> columns = NearestMap(width, source.Width());
    const std::vector<int32_t> rows = NearestMap(height, source.Height());
    const int bits = source.BitCount();
    // Alpha is copied only when both rasters carry it; ResampleInto gives the result alpha exactly
    // when the source has it.
    const bool alpha = source.HasAlpha() && result.HasAlpha();
    ParallelBands(height, width, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            const int32_t sy = rows[size_t(y)];
            const uint8_t* in = source.Row(sy);
            uint8_t* out = result.Row(y);
            // 24-bit pixels are copied as three bytes and 8-bit pixels as one index byte; any
            // other depth goes through the per-pixel index accessors.
            if (bits == 24) {
                for (int32_t x = 0; x < width; ++x) {
                    std::memcpy(out + size_t(x) * 3, in + size_t(columns[size_t(x)]) * 3, 3);
                }
            } else if (bits == 8) {
                for (int32_t x = 0; x < width; ++x) out[x] = in[columns[size_t(x)]];
            } else {
                for (int32_t x = 0; x < width; ++x) {
                    result.WritePixelIndex(x, y, source.ReadPixelIndex(columns[size_t(x)], sy));
                }
            }
            if (alpha) {
                for (int32_t x = 0; x < width; ++x) {
                    result.SetAlphaAt(x, y, source.AlphaAt(columns[size_t(x)], sy));
                }
            }
        }
    });
}

// The weights of one target position over a run of source positions, in 1/16384 steps.
struct Contribution {
    // Index of the first source position weighted; the weights apply to consecutive positions from
    // here and add up to 1 << kWeightBits.
    int32_t first = 0;
    std::vector<int32_t> weights;
};

constexpr int kWeightBits = 14;

// A triangle filter as wide as one target cell (at least one source cell), centred on the
// target cell's centre. It is symmetric, so it serves rows stored bottom-up unchanged.
std::vector<Contribution> SmoothWeights(int32_t count, int32_t sourceCount) {
    std::vector<Contribution> table(static_cast<size_t>(count));
    const double scale = double(sourceCount) / count;
    // When enlarging, the support stays one source cell, so each target interpolates linearly
    // between its two nearest sources. When shrinking, it widens to one target cell.
    const double support = std::max(scale, 1.0);
    for (int32_t i = 0; i < count; ++i) {
        const double centre = (i + 0.5) * scale;
        const int32_t first = std::max(0, int32_t(std::floor(centre - support)));
        // Example: sourceCount 10, count 4 gives scale and support 2.5. For i 0 the centre is
        // 1.25, so j runs over 0..4 with raw weights 0.7, 0.9, 0.5, 0.1, 0 (total 2.2).
        const int32_t last = std::min(sourceCount - 1, int32_t(std::ceil(centre + support)));
        std::vector<double> raw;
        double total = 0;
        for (int32_t j = first; j <= last; ++j) {
            const double w = std::max(0.0, 1.0 - std::abs(j + 0.5 - centre) / support);
            raw.push_back(w);
            total += w;
        }
        Contribution& c = table[size_t(i)];
        c.first = first;
        if (total <= 0) {  // cannot happen for a filter at least one cell wide; keep a sample
            raw.assign(1, 1.0);
            total = 1;
            c.first = std::clamp(int32_t(centre), 0, sourceCount - 1);
        }
        int32_t sum = 0;
        size_t largest = 0;
        for (size_t k = 0; k < raw.size(); ++k) {
            c.weights.push_back(int32_t(std::lround(raw[k] / total * (1 << kWeightBits))));
            sum += c.weights.back();
            if (c.weights[k] > c.weights[largest])
                largest = k;
        }
        // Rounding can miss the total by a unit or so. In the example the rounded weights 5213,
        // 6703, 3724, 745 sum to 16385, so the largest drops to 6702 and flat areas keep their
        // value.
        c.weights[largest] += (1 << kWeightBits) - sum;  // the weights add up to exactly 1
    }
    return table;
}

BYTE Rounded(int64_t weighted) {
    // Adds half a unit before the shift to round to nearest, e.g. 127.5 * 16384 rounds to 128. The
    // clamp keeps the result a byte.
    const int64_t v = (weighted + (1 << (kWeightBits - 1))) >> kWeightBits;
    return BYTE(std::clamp<int64_t>(v, 0, 255));
}

// Scales a plane of `channels` bytes a pixel, rows `stride` bytes apart, in two passes.
void ScalePlaneSmooth(const uint8_t* in, size_t inStride, int32_t inWidth, int32_t inHeight,
                      uint8_t* out, size_t outStride, int32_t outWidth, int32_t outHeight,
                      int channels) {
    const std::vector<Contribution> across = SmoothWeights(outWidth, inWidth);
    const std::vector<Contribution> down = SmoothWeights(outHeight, inHeight);
    const size_t middleStride = size_t(outWidth) * channels;
    // The buffer holds every source row already scaled across, so the vertical pass can read any
    // row a band of it needs.
    std::vector<uint8_t> middle(middleStride * size_t(inHeight));
    ParallelBands(inHeight, int64_t{outWidth} * 4, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            const uint8_t* row = in + size_t(y) * inStride;
            uint8_t* target = middle.data() + size_t(y) * middleStride;
            for (int32_t x = 0; x < outWidth; ++x) {
                const Contribution& c = across[size_t(x)];
                for (int ch = 0; ch < channels; ++ch) {
                    int32_t sum = 0;
                    // Channels are interleaved: start at the first contributing pixel's channel
                    // and step one pixel (channels bytes) per weight.
                    const uint8_t* p = row + size_t(c.first) * channels + ch;
                    for (int32_t w : c.weights) {
                        sum += int32_t{*p} * w;
                        p += channels;
                    }
                    target[size_t(x) * channels + ch] = Rounded(sum);
                }
            }
        }
    });
    ParallelBands(outHeight, int64_t{outWidth} * 4, [&](int32_t begin, int32_t end) {
        // One accumulator row per band, cleared for each output row, so bands never share sums.
        std::vector<int32_t> sums(middleStride);
        for (int32_t y = begin; y < end; ++y) {
            const Contribution& c = down[size_t(y)];
            std::fill(sums.begin(), sums.end(), 0);
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const uint8_t* row = middle.data() + (size_t(c.first) + k) * middleStride;
                const int32_t w = c.weights[k];
                // Each contributing middle row adds its weighted bytes into all columns at once,
                // walking memory in order.
                for (size_t i = 0; i < middleStride; ++i) sums[i] += row[i] * w;
            }
            uint8_t* target = out + size_t(y) * outStride;
            for (size_t i = 0; i < middleStride; ++i) target[i] = Rounded(sums[i]);
        }
    });
}

void ScaleSmooth(const CRaster& source, CRaster& result) {
    // The colour plane is three bytes a pixel with rows RowLength() apart; callers only come here
    // for 24-bit pictures.
    ScalePlaneSmooth(source.Bits(), source.RowLength(), source.Width(), source.Height(),
                     result.Bits(), result.RowLength(), result.Width(), result.Height(), 3);
    if (source.HasAlpha() && result.HasAlpha()) {
        // Alpha is scaled as a separate one-channel plane whose rows are Width() bytes apart.
        ScalePlaneSmooth(source.Alpha(), size_t(source.Width()), source.Width(), source.Height(),
                         result.Alpha(), size_t(result.Width()), result.Width(), result.Height(),
                         1);
    }
}

}  // namespace

bool CRaster::StretchRegion(QRegion* region, float fx, float fy) {
    // A factor of exactly 1 leaves the region untouched and succeeds even for a null pointer.
    if (fx == 1.0f && fy == 1.0f)
        return true;
    if (!region)
        return false;
    const auto scaled = [](int v, float factor) {
        // Floor after adding a half rounds halves up for negative coordinates too.
        return int(std::floor(v * double(factor) + 0.5));
    };
    QRegion stretched;
    for (const QRect& r : *region) {
        // Edges are scaled as exclusive right and bottom bounds (right() is inclusive), so
        // neighbouring rectangles stay neighbours. Left 3, width 4, fx 0.5 gives 2..4, width 2.
        const int left = scaled(r.left(), fx), right = scaled(r.right() + 1, fx);
        const int top = scaled(r.top(), fy), bottom = scaled(r.bottom() + 1, fy);
        // Rectangles that shrink to nothing are dropped.
        if (left < right && top < bottom)
            stretched += QRect(left, top, right - left, bottom - top);
    }
    *region = stretched;
    return true;
}

namespace {

// For each of `count` target cells, the first of the source cells it covers (and, at
// [count], the end): whole cells, each target cell at least one.
std::vector<int32_t> CellStarts(int32_t count, int32_t sourceCount) {
    std::vector<int32_t> starts(size_t(count) + 1);
    for (int32_t i = 0; i <= count; ++i)
        starts[size_t(i)] = int32_t(int64_t{i} * sourceCount / count);
    return starts;
}

}  // namespace

bool ReduceInto(const CRaster& source, const QRect& box, int32_t width, int32_t height,
                CRaster& result) {
    // Only 24-bit pictures without alpha are reduced, from a box wholly inside the picture to a
    // target no larger than the box.
    if (source.IsEmpty() || source.BitCount() != 24 || source.HasAlpha() || box.isEmpty() ||
        !QRect(0, 0, source.Width(), source.Height()).contains(box) || width <= 0 || height <= 0 ||
        width > box.width() || height > box.height())
        return false;
    // The result is emptied and rebuilt from the source's info block before its 24-bit buffer is
    // made.
    result.FreeContents();
    result.CopyInfoBlock(source);
    if (!result.CreateBuffer(width, height, 24, source.Type()))
        return false;
    const std::vector<int32_t> columns = CellStarts(width, box.width());
    const std::vector<int32_t> rows = CellStarts(height, box.height());
    ParallelBands(
        height, int64_t{box.width()} * box.height() / height, [&](int32_t begin, int32_t end) {
            std::vector<uint64_t> sums(size_t(width) * 3);
            for (int32_t y = begin; y < end; ++y) {
                std::fill(sums.begin(), sums.end(), 0);
                const int32_t first = rows[size_t(y)], last = rows[size_t(y) + 1];
                for (int32_t sy = first; sy < last; ++sy) {
                    // Source rows are addressed by box.top() + sy and shifted to the box's left
                    // edge, three bytes a pixel.
                    const uint8_t* in = source.Row(box.top() + sy) + size_t(box.left()) * 3;
                    for (int32_t x = 0; x < width; ++x) {
                        // The sums for one source row fit in 32 bits; they are added into 64-bit
                        // totals that gather all rows of the cell.
                        uint32_t b = 0, g = 0, r = 0;
                        for (int32_t sx = columns[size_t(x)]; sx < columns[size_t(x) + 1]; ++sx) {
                            b += in[3 * sx];
                            g += in[3 * sx + 1];
                            r += in[3 * sx + 2];
                        }
                        sums[3 * size_t(x)] += b;
                        sums[3 * size_t(x) + 1] += g;
                        sums[3 * size_t(x) + 2] += r;
                    }
                }
                uint8_t* out = result.Row(y);
                for (int32_t x = 0; x < width; ++x) {
                    // Number of source pixels in this target cell; adding half of it before
                    // dividing rounds to nearest. Sum 1000 over 2 x 3 cells gives 167.
                    const uint64_t cells = uint64_t(last - first) *
                                           uint64_t(columns[size_t(x) + 1] - columns[size_t(x)]);
                    for (int ch = 0; ch < 3; ++ch)
                        out[3 * x + ch] = BYTE((sums[3 * size_t(x) + ch] + cells / 2) / cells);
                }
            }
        });
    const float fx = float(width) / float(box.width());
    const float fy = float(height) / float(box.height());
    if (source.Selection()) {
        // Regions are first moved so the box's corner is the origin, then scaled by the
        // target-to-box ratio.
        QRegion selection = source.Selection()->translated(-box.topLeft());
        if (CRaster::StretchRegion(&selection, fx, fy))
            result.SetSelection(selection, CRaster::RGN_COPY);
    }
    if (source.Shape()) {
        QRegion shape = source.Shape()->translated(-box.topLeft());
        if (CRaster::StretchRegion(&shape, fx, fy))
            result.CombineShape(shape, CRaster::RGN_COPY);
    }
    return true;
}

bool ResampleInto(const CRaster& source, int32_t width, int32_t height, CRaster& result,
                  ResampleFilter filter) {
    if (source.IsEmpty() || width <= 0 || height <= 0)
        return false;
    result.FreeContents();
    result.CopyInfoBlock(source);
    if (!result.CreateBuffer(width, height, source.BitCount(), source.Type()))
        return false;
    // The palette is copied so indices copied by nearest sampling keep their colours.
    result.LoadPalette(source.Palette(), source.ColorsUsed());
    if (source.HasAlpha() && !result.CreateAlpha())
        return false;
    // Smooth filtering is used only for 24-bit pictures; other depths, and the nearest filter,
    // copy nearest samples.
    if (filter == ResampleFilter::kSmooth && source.BitCount() == 24) {
        ScaleSmooth(source, result);
    } else {
        ScaleNearest(source, result);
    }
    const float fx = float(width) / float(source.Width());
    const float fy = float(height) / float(source.Height());
    if (source.Selection()) {
        QRegion selection = *source.Selection();
        if (CRaster::StretchRegion(&selection, fx, fy))
            result.SetSelection(selection, CRaster::RGN_COPY);
    }
    if (source.Shape()) {
        QRegion shape = *source.Shape();
        if (CRaster::StretchRegion(&shape, fx, fy))
            result.CombineShape(shape, CRaster::RGN_COPY);
    }
    return true;
}

bool ResampleImage(CRaster& image, int32_t width, int32_t height, CRaster* destination,
                   ResampleFilter filter) {
    if (width <= 0 || height <= 0)
        return false;
    // Same size: nothing is resampled; the destination, if any, gets a copy and the image stays as
    // it is.
    if (width == image.Width() && height == image.Height()) {
        if (destination)
            destination->CopyFrom(image, true, true);
        return true;
    }
    CRaster result;
    // The work goes into a local raster, so a failure leaves both image and destination unchanged.
    if (!ResampleInto(image, width, height, result, filter))
        return false;
    (destination ? *destination : image).TakeOver(result);
    return true;
}
