#include "editor/app/ScreenLevel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "editor/image/LargeBlocks.h"
#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"

namespace {

QRgb Opaque(RGBQUAD c) {
    return qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// A row of the layer as screen pixels, the see-through colour as 0.
class ScreenRow {
public:
    explicit ScreenRow(const CRaster& layer) : m_layer(layer), m_bits(layer.BitCount()) {
        for (uint32_t i = 0; i < layer.ColorsUsed() && i < 256; ++i) m_palette[i] = Opaque(layer.PaletteEntry(i));
        m_keyed = layer.TransparentIndex() >= 0;
        if (m_keyed)
            m_key = Opaque(layer.TransparentColor()) & 0xFFFFFF;
    }

    void Read(int32_t y, QRgb* out) const {
        const int32_t width = m_layer.Width();
        const uint8_t* in = m_layer.Row(y);
        if (m_bits == 24) {
            for (int32_t x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
        } else if (m_bits == 8) {
            for (int32_t x = 0; x < width; ++x) out[x] = m_palette[in[x]];
        } else {
            for (int32_t x = 0; x < width; ++x) out[x] = m_palette[m_layer.ReadPixelIndex(x, y) & 0xFF];
        }
        if (!m_keyed)
            return;
        for (int32_t x = 0; x < width; ++x) {
            if ((out[x] & 0xFFFFFF) == m_key)
                out[x] = 0;
        }
    }

    bool Keyed() const { return m_keyed; }
    QRgb PaletteColour(int index) const { return m_palette[index]; }

private:
    const CRaster& m_layer;
    int m_bits;
    QRgb m_palette[256] = {};  // entries the layer does not have are black
    bool m_keyed = false;
    QRgb m_key = 0;
};

// Palette entries 0 .. count-1 that are greys `step` apart from `first`; count 0 when fewer than
// two are.
struct LinearGreys {
    int first = 0, step = 0, count = 0;
};

LinearGreys FindLinearGreys(const ScreenRow& rows) {
    const auto grey = [&](int i) {
        const QRgb c = rows.PaletteColour(i);
        return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) ? qRed(c) : -1;
    };
    LinearGreys greys{grey(0), grey(1) - grey(0), 0};
    if (greys.first < 0 || grey(1) < 0 || greys.step == 0)
        return {};
    int count = 2;
    while (count < 256 && grey(count) == greys.first + greys.step * count) ++count;
    greys.count = count;
    return greys;
}

}  // namespace

QImage ScreenPixels(const CRaster& layer) {
    QImage pixels = layer.MakeBitmap();
    if (pixels.isNull())
        return pixels;
    if (layer.TransparentIndex() < 0)
        return pixels.format() == QImage::Format_RGB32 ? pixels
                                                       : pixels.convertToFormat(QImage::Format_RGB32);
    const RGBQUAD c = layer.TransparentColor();
    const QRgb key = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue) & 0xFFFFFF;
    QImage keyed = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < keyed.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
        }
    }
    return keyed;
}

QImage ScreenLevel(const CRaster& layer, int level) {
    if (layer.IsEmpty())
        return {};
    // No level smaller than a pixel either way.
    while (level > 0 && ((layer.Width() >> level) == 0 || (layer.Height() >> level) == 0)) --level;
    if (level <= 0)
        return ScreenPixels(layer);
    const ScreenRow rows(layer);
    const int32_t side = 1 << level;
    const int32_t width = layer.Width() >> level, height = layer.Height() >> level;
    // A block holds a power of two pixels: each mean is a shift, not a division.
    const uint32_t count = uint32_t(side) * uint32_t(side), half = count / 2, shift = 2 * uint32_t(level);
    const bool straight = layer.BitCount() == 24 && !rows.Keyed();
    // Evenly spaced greys (those of a grey page of any depth, black or white first): the mean
    // of the greys is the first grey plus a step for each of the indexes' mean, so the indexes
    // are summed a row of bytes at a time, into a level of a byte a pixel. An index past the
    // even greys sends the layer on to the palette's way.
    const LinearGreys greys = layer.BitCount() == 8 && !rows.Keyed() ? FindLinearGreys(rows) : LinearGreys{};
    if (greys.count > 0) {
        QImage grey = LargeImage(width, height, QImage::Format_Grayscale8);
        if (grey.isNull())
            return grey;
        std::atomic<bool> outside{false};
        const int64_t base = int64_t(greys.first) * count + half;
        // Whether a row holds an index past the greys: with a power of two of them, any bit
        // above theirs in the row's bytes, eight at a time.
        const bool powerOfTwo = (greys.count & (greys.count - 1)) == 0;
        const uint64_t above = uint64_t{0x0101010101010101} * uint64_t(0xFF & ~(greys.count - 1));
        const auto past = [&](const uint8_t* in, size_t used) {
            if (greys.count >= 256)
                return false;
            if (!powerOfTwo)
                return *std::max_element(in, in + used) >= greys.count;
            uint64_t bits = 0;
            size_t x = 0;
            for (; x + 8 <= used; x += 8) {
                uint64_t word;
                std::memcpy(&word, in + x, 8);
                bits |= word;
            }
            for (; x < used; ++x) bits |= in[x];
            return (bits & above) != 0;
        };
        ParallelBands(height, int64_t(width) * count, [&](int32_t begin, int32_t end) {
            // Locals: the bytes written could otherwise be the captured sizes, read again each time.
            const int32_t w = width, first = int32_t(base), step = greys.step;
            const size_t used = size_t(w) * size_t(side);
            std::vector<uint32_t> sums(static_cast<size_t>(w));
            for (int32_t y = begin; y < end && !outside.load(std::memory_order_relaxed); ++y) {
                uint8_t* target = grey.scanLine(y);
                bool beyond = false;
                if (side == 2) {
                    // Both rows at once, each mean straight to its byte.
                    const uint8_t* a = layer.Row(2 * y);
                    const uint8_t* b = layer.Row(2 * y + 1);
                    uint32_t seen = 0;  // the indexes' bits, or-ed as they are summed
                    for (int32_t x = 0; x < w; ++x) {
                        const uint32_t p = a[2 * x], q = a[2 * x + 1], r = b[2 * x], t = b[2 * x + 1];
                        seen |= p | q | r | t;
                        target[x] = uint8_t((first + step * int32_t(p + q + r + t)) >> 2);
                    }
                    beyond = powerOfTwo ? (seen & uint32_t(above & 0xFF)) != 0 : past(a, used) || past(b, used);
                } else {
                    std::fill(sums.begin(), sums.end(), 0u);
                    for (int32_t row = y * side; row < (y + 1) * side; ++row) {
                        const uint8_t* in = layer.Row(row);
                        beyond = beyond || past(in, used);
                        for (int32_t x = 0; x < w; ++x, in += side)
                            for (int32_t k = 0; k < side; ++k) sums[size_t(x)] += in[k];
                    }
                    for (int32_t x = 0; x < w; ++x)
                        target[x] = uint8_t((base + step * int64_t(sums[size_t(x)])) >> shift);
                }
                if (beyond) {
                    outside.store(true);
                    return;
                }
            }
        });
        if (!outside.load())
            return grey;
    }
    QImage out = LargeImage(width, height, rows.Keyed() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    // 256 colours without a see-through one: each index adds its colour's channels, packed in
    // 16 bits each, with one addition (a block of up to 16 x 16 pixels fits).
    if (layer.BitCount() == 8 && !rows.Keyed() && side <= 16) {
        uint64_t packed[256];
        for (int i = 0; i < 256; ++i) {
            const QRgb c = rows.PaletteColour(i);
            packed[i] = uint64_t(qRed(c)) << 32 | uint64_t(qGreen(c)) << 16 | uint64_t(qBlue(c));
        }
        ParallelBands(height, int64_t(width) * count, [&](int32_t begin, int32_t end) {
            std::vector<uint64_t> sums(static_cast<size_t>(width));
            for (int32_t y = begin; y < end; ++y) {
                std::fill(sums.begin(), sums.end(), uint64_t{0});
                for (int32_t row = y * side; row < (y + 1) * side; ++row) {
                    const uint8_t* in = layer.Row(row);
                    for (int32_t x = 0; x < width; ++x) {
                        uint64_t sum = 0;
                        for (int32_t k = 0; k < side; ++k) sum += packed[*in++];
                        sums[size_t(x)] += sum;
                    }
                }
                QRgb* target = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (int32_t x = 0; x < width; ++x) {
                    const uint64_t sum = sums[size_t(x)];
                    const auto mean = [&](int at) { return int((((sum >> at) & 0xFFFF) + half) >> shift); };
                    target[x] = qRgb(mean(32), mean(16), mean(0));
                }
            }
        });
        return out;
    }
    ParallelBands(height, int64_t(width) * count, [&](int32_t begin, int32_t end) {
        std::vector<uint32_t> sums(size_t(width) * 4);
        std::vector<QRgb> line(straight ? 0 : size_t(layer.Width()));
        for (int32_t y = begin; y < end; ++y) {
            std::fill(sums.begin(), sums.end(), 0u);
            for (int32_t row = y * side; row < (y + 1) * side; ++row) {
                if (straight) {
                    const uint8_t* in = layer.Row(row);
                    for (int32_t x = 0; x < width; ++x) {
                        uint32_t red = 0, green = 0, blue = 0;  // in registers, not through memory
                        for (int32_t k = 0; k < side; ++k, in += 3)
                            red += in[2], green += in[1], blue += in[0];
                        uint32_t* sum = &sums[size_t(x) * 4];
                        sum[0] += red, sum[1] += green, sum[2] += blue;
                    }
                    continue;
                }
                rows.Read(row, line.data());
                const QRgb* in = line.data();
                for (int32_t x = 0; x < width; ++x) {
                    uint32_t* sum = &sums[size_t(x) * 4];
                    for (int32_t k = 0; k < side; ++k, ++in)
                        sum[0] += qRed(*in), sum[1] += qGreen(*in), sum[2] += qBlue(*in), sum[3] += qAlpha(*in);
                }
            }
            QRgb* target = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t* sum = &sums[size_t(x) * 4];
                const int alpha = straight ? 255 : int((sum[3] + half) >> shift);
                target[x] = qRgba(int((sum[0] + half) >> shift), int((sum[1] + half) >> shift),
                                  int((sum[2] + half) >> shift), rows.Keyed() ? alpha : 255);
            }
        }
    });
    return out;
}
