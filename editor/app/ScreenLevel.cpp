#include "editor/app/ScreenLevel.h"

#include <algorithm>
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
    QImage out = LargeImage(width, height, rows.Keyed() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const uint32_t count = uint32_t(side) * uint32_t(side), half = count / 2;
    const bool straight = layer.BitCount() == 24 && !rows.Keyed();
    // 256 colours without a see-through one: each index adds its colour's channels, packed in
    // 16 bits each, with one addition (a block of up to 16 x 16 pixels fits).
    // 256 greys: the mean of the indexes is the grey, summed a row of bytes at a time.
    bool grey = layer.BitCount() == 8 && !rows.Keyed();
    for (int i = 0; grey && i < 256; ++i) grey = rows.PaletteColour(i) == qRgb(i, i, i);
    if (grey) {
        ParallelBands(height, int64_t(width) * count, [&](int32_t begin, int32_t end) {
            std::vector<uint32_t> sums(static_cast<size_t>(width));
            for (int32_t y = begin; y < end; ++y) {
                std::fill(sums.begin(), sums.end(), 0u);
                for (int32_t row = y * side; row < (y + 1) * side; ++row) {
                    const uint8_t* in = layer.Row(row);
                    if (side == 2) {
                        for (int32_t x = 0; x < width; ++x) sums[size_t(x)] += uint32_t(in[2 * x]) + in[2 * x + 1];
                        continue;
                    }
                    for (int32_t x = 0; x < width; ++x, in += side)
                        for (int32_t k = 0; k < side; ++k) sums[size_t(x)] += in[k];
                }
                QRgb* target = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (int32_t x = 0; x < width; ++x) {
                    const int v = int((sums[size_t(x)] + half) / count);
                    target[x] = qRgb(v, v, v);
                }
            }
        });
        return out;
    }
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
                    const auto mean = [&](int shift) { return int((((sum >> shift) & 0xFFFF) + half) / count); };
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
                        uint32_t* sum = &sums[size_t(x) * 4];
                        for (int32_t k = 0; k < side; ++k, in += 3)
                            sum[0] += in[2], sum[1] += in[1], sum[2] += in[0];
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
                const int alpha = straight ? 255 : int((sum[3] + half) / count);
                target[x] = qRgba(int((sum[0] + half) / count), int((sum[1] + half) / count),
                                  int((sum[2] + half) / count), rows.Keyed() ? alpha : 255);
            }
        }
    });
    return out;
}
