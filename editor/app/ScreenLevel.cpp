#include "editor/app/ScreenLevel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

    void Read(int32_t y, QRgb* out) const { Read(y, out, 0, m_layer.Width()); }
    // The `count` pixels from `left` of row y.
    void Read(int32_t y, QRgb* out, int32_t left, int32_t count) const {
        const uint8_t* in = m_layer.Row(y);
        if (m_bits == 24) {
            in += size_t(left) * 3;
            for (int32_t x = 0; x < count; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
        } else if (m_bits == 8) {
            in += left;
            for (int32_t x = 0; x < count; ++x) out[x] = m_palette[in[x]];
        } else {
            for (int32_t x = 0; x < count; ++x) out[x] = m_palette[m_layer.ReadPixelIndex(left + x, y) & 0xFF];
        }
        if (!m_keyed)
            return;
        for (int32_t x = 0; x < count; ++x) {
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

// The means of the 2 x 2 blocks of rows `a` and `b` of indexes into evenly spaced greys,
// sixteen at a time in 16-bit lanes (every sum of greys fits 10 bits), into `target` as screen
// pixels; the indexes' bits or-ed into `seen`. How many pixels were made: the rest are left to
// the caller.
int32_t SumGreyPairs(const uint8_t* a, const uint8_t* b, int32_t w, int32_t first, int32_t step, QRgb* target,
                     uint32_t& seen) {
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i base = _mm_set1_epi16(int16_t(first)), steps = _mm_set1_epi16(int16_t(step));
    const __m128i opaque = _mm_set1_epi32(int32_t(0xFF000000u));
    const auto pairs = [&](__m128i v) { return _mm_add_epi16(_mm_and_si128(v, low), _mm_srli_epi16(v, 8)); };
    __m128i bits = _mm_setzero_si128();
    for (; x + 16 <= w; x += 16) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x + 16));
        bits = _mm_or_si128(bits, _mm_or_si128(_mm_or_si128(a0, a1), _mm_or_si128(b0, b1)));
        const __m128i left = _mm_add_epi16(pairs(a0), pairs(b0)), right = _mm_add_epi16(pairs(a1), pairs(b1));
        const __m128i meanLeft = _mm_srai_epi16(_mm_add_epi16(base, _mm_mullo_epi16(steps, left)), 2);
        const __m128i meanRight = _mm_srai_epi16(_mm_add_epi16(base, _mm_mullo_epi16(steps, right)), 2);
        // Each grey byte spread over a pixel's three colours, the alpha byte set.
        const __m128i greys = _mm_packus_epi16(meanLeft, meanRight);
        const __m128i first8 = _mm_unpacklo_epi8(greys, greys), last8 = _mm_unpackhi_epi8(greys, greys);
        __m128i* out = reinterpret_cast<__m128i*>(target + x);
        _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(first8, first8), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(first8, first8), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(last8, last8), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(last8, last8), opaque));
    }
    alignas(16) uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), bits);
    for (const uint8_t lane : lanes) seen |= lane;
#else
    (void)a, (void)b, (void)w, (void)first, (void)step, (void)target, (void)seen;
#endif
    return x;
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

CLevelRows::CLevelRows(const CRaster& layer, int level, bool evenGreys) : m_level(level) {
    const ScreenRow rows(layer);
    m_keyed = rows.Keyed();
    const int32_t width = layer.Width() >> level, height = layer.Height() >> level;
    if (level <= 0 || width <= 0 || height <= 0)
        return;
    // Evenly spaced greys (those of a grey page of any depth, black or white first): the mean
    // of the greys is the first grey plus a step for each of the indexes' mean, so the indexes
    // are summed a row of bytes at a time. An index past the even greys sends the layer on to
    // the palette's way. Every level is in the screen's own pixels: the paint scales it without
    // converting it first.
    const LinearGreys greys = evenGreys && layer.BitCount() == 8 && !m_keyed ? FindLinearGreys(rows) : LinearGreys{};
    if (greys.count > 0) {
        m_way = Way::Greys;
        m_greyFirst = greys.first, m_greyStep = greys.step, m_greyCount = greys.count;
    } else if (layer.BitCount() == 8 && !m_keyed && level <= 4) {
        m_way = Way::Palette;
    } else {
        m_way = layer.BitCount() == 24 && !m_keyed ? Way::Straight : Way::Colours;
    }
    const QImage::Format format = m_keyed ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    m_image = LargeImage(width, height, format);
    // Taken once here: each scanLine() call would count a detach, from every thread at once.
    m_pixels = m_image.isNull() ? nullptr : m_image.bits();
}

bool CLevelRows::Make(const CRaster& layer, int32_t begin, int32_t end) {
    if (m_image.isNull())
        return false;
    begin = std::max(begin, 0), end = std::min(end, m_image.height());
    switch (m_way) {
        case Way::Greys: MakeGreys(layer, begin, end); break;
        case Way::Palette: MakePalette(layer, begin, end); break;
        case Way::Straight:
        case Way::Colours: MakeColours(layer, begin, end); break;
    }
    return !m_outside.load(std::memory_order_relaxed);
}

void CLevelRows::MakeGreys(const CRaster& layer, int32_t begin, int32_t end) {
    const int32_t level = m_level, side = 1 << level, w = m_image.width();
    // A block holds a power of two pixels: each mean is a shift, not a division.
    const uint32_t count = uint32_t(side) * uint32_t(side), shift = 2 * uint32_t(level);
    const int64_t base = int64_t(m_greyFirst) * count + count / 2;
    const int32_t first = int32_t(base), step = m_greyStep, greyCount = m_greyCount;
    // Whether a row holds an index past the greys: with a power of two of them, any bit above
    // theirs in the row's bytes, eight at a time.
    const bool powerOfTwo = (greyCount & (greyCount - 1)) == 0;
    const uint64_t above = uint64_t{0x0101010101010101} * uint64_t(0xFF & ~(greyCount - 1));
    const auto past = [&](const uint8_t* in, size_t used) {
        if (greyCount >= 256)
            return false;
        if (!powerOfTwo)
            return *std::max_element(in, in + used) >= greyCount;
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
    const size_t used = size_t(w) * size_t(side);
    std::vector<uint32_t> sums(side == 2 ? 0 : static_cast<size_t>(w));
    for (int32_t y = begin; y < end && !m_outside.load(std::memory_order_relaxed); ++y) {
        QRgb* target = reinterpret_cast<QRgb*>(LevelRow(y));
        bool beyond = false;
        if (side == 2) {
            // Both rows at once, each mean straight to its pixel.
            const uint8_t* a = layer.Row(2 * y);
            const uint8_t* b = layer.Row(2 * y + 1);
            uint32_t seen = 0;  // the indexes' bits, or-ed as they are summed
            for (int32_t x = SumGreyPairs(a, b, w, first, step, target, seen); x < w; ++x) {
                const uint32_t p = a[2 * x], q = a[2 * x + 1], r = b[2 * x], t = b[2 * x + 1];
                seen |= p | q | r | t;
                const int grey = (first + step * int32_t(p + q + r + t)) >> 2;
                target[x] = qRgb(grey, grey, grey);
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
            for (int32_t x = 0; x < w; ++x) {
                const int grey = int((base + step * int64_t(sums[size_t(x)])) >> shift);
                target[x] = qRgb(grey, grey, grey);
            }
        }
        if (beyond)
            m_outside.store(true);
    }
}

void CLevelRows::MakePalette(const CRaster& layer, int32_t begin, int32_t end) {
    // 256 colours without a see-through one: each index adds its colour's channels, packed in
    // 16 bits each, with one addition (a block of up to 16 x 16 pixels fits).
    const ScreenRow rows(layer);
    const int32_t side = 1 << m_level, width = m_image.width();
    const uint32_t count = uint32_t(side) * uint32_t(side), half = count / 2, shift = 2 * uint32_t(m_level);
    uint64_t packed[256];
    for (int i = 0; i < 256; ++i) {
        const QRgb c = rows.PaletteColour(i);
        packed[i] = uint64_t(qRed(c)) << 32 | uint64_t(qGreen(c)) << 16 | uint64_t(qBlue(c));
    }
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
        QRgb* target = reinterpret_cast<QRgb*>(LevelRow(y));
        for (int32_t x = 0; x < width; ++x) {
            const uint64_t sum = sums[size_t(x)];
            const auto mean = [&](int at) { return int((((sum >> at) & 0xFFFF) + half) >> shift); };
            target[x] = qRgb(mean(32), mean(16), mean(0));
        }
    }
}

void CLevelRows::MakeColours(const CRaster& layer, int32_t begin, int32_t end) {
    const ScreenRow rows(layer);
    const bool straight = m_way == Way::Straight;
    const int32_t side = 1 << m_level, width = m_image.width();
    const uint32_t count = uint32_t(side) * uint32_t(side), half = count / 2, shift = 2 * uint32_t(m_level);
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
        QRgb* target = reinterpret_cast<QRgb*>(LevelRow(y));
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t* sum = &sums[size_t(x) * 4];
            const int alpha = straight ? 255 : int((sum[3] + half) >> shift);
            target[x] = qRgba(int((sum[0] + half) >> shift), int((sum[1] + half) >> shift),
                              int((sum[2] + half) >> shift), m_keyed ? alpha : 255);
        }
    }
}

QImage ScreenPart(const CRaster& layer, const QRect& area, QImage* buffer) {
    const QRect part = area & QRect(0, 0, layer.Width(), layer.Height());
    if (layer.IsEmpty() || part.isEmpty())
        return {};
    const ScreenRow rows(layer);
    const QImage::Format format = rows.Keyed() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage out;
    if (buffer) {
        // Every screen format takes 32 bits a pixel: a buffer made for another is used as it is.
        if (buffer->depth() != 32 || buffer->width() < part.width() || buffer->height() < part.height())
            *buffer = QImage(part.size().expandedTo(buffer->size()), format);
        if (!buffer->isNull())
            out = QImage(buffer->bits(), part.width(), part.height(), buffer->bytesPerLine(), format);
    } else {
        out = QImage(part.size(), format);
    }
    if (out.isNull())
        return out;
    for (int y = 0; y < part.height(); ++y)
        rows.Read(part.top() + y, reinterpret_cast<QRgb*>(out.scanLine(y)), part.left(), part.width());
    return out;
}

QImage ScreenLevel(const CRaster& layer, int level, bool withHelpers) {
    if (layer.IsEmpty())
        return {};
    // No level smaller than a pixel either way.
    while (level > 0 && ((layer.Width() >> level) == 0 || (layer.Height() >> level) == 0)) --level;
    if (level <= 0)
        return ScreenPixels(layer);
    const int64_t blockPixels = int64_t{1} << (2 * level);
    for (bool evenGreys : {true, false}) {
        CLevelRows rows(layer, level, evenGreys);
        if (rows.Image().isNull())
            return {};
        std::atomic<bool> whole{true};
        const auto make = [&](int32_t begin, int32_t end) {
            if (!rows.Make(layer, begin, end))
                whole.store(false);
        };
        if (withHelpers)
            ParallelBands(rows.Image().height(), int64_t(rows.Image().width()) * blockPixels, make);
        else
            make(0, rows.Image().height());
        if (whole.load())
            return rows.Take();
    }
    return {};
}
