#include "albumview/PageCurl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The swung pixels are worked out four bytes at a time, the bytes of a pixel being blue, green,
// red and unused from the lowest address up.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kCurlEdgeGrey = 0x666666;  // 102 on every channel

// Rows of the lower half drawn as one band, with their mirror images: small enough that the
// bands share out evenly between threads, large enough that the page rows a band reads stay in
// the cache from one of its rows to the next.
constexpr int kCurlBandRows = 24;

// A few neighbouring swung columns drawn row by row, so that each row's pixels are touched
// together rather than one column at a time down the whole picture.
constexpr size_t kCurlColumnBatch = 16;

// The page's vertical placement inside the work image.
struct CurlRows {
    int bottom;  // D: the page's bottom row
    int top;     // T: one row above the page's top row
    int middle;  // S
};

CurlRows PlaceCurlPage(int areaHeight, int pageHeight) {
    return {(areaHeight - pageHeight) / 2, (areaHeight + pageHeight) / 2, areaHeight / 2};
}

inline uint32_t LoadCurlPixel(const uint8_t* pixel) {
    uint32_t value;
    std::memcpy(&value, pixel, 4);
    return value;
}

// Writes blue, green and red; the unused byte keeps what the pixel had.
inline void StoreCurlColour(uint8_t* pixel, uint32_t colour) {
    const uint32_t value = (colour & 0x00ffffffu) | (LoadCurlPixel(pixel) & 0xff000000u);
    std::memcpy(pixel, &value, 4);
}

// (a + b) / 2 of every byte, rounded down, without carries from one byte into the next.
inline uint32_t CurlMeanOfTwo(uint32_t a, uint32_t b) {
    return (a & b) + (((a ^ b) & 0xfefefefeu) >> 1);
}

// Per-channel mean of `count` pixels (3 to kMaxCurlPackedRun) in a row, starting at `first`.
inline uint32_t CurlMeanOfPackedRun(const uint8_t* first, int count,
                                    const CurlRunDivisor& divisor) {
    uint32_t blueRed = 0, greenUnused = 0;
    for (int i = 0; i < count; ++i, first += 4) {
        const uint32_t pixel = LoadCurlPixel(first);
        blueRed += pixel & 0x00ff00ffu;
        greenUnused += (pixel >> 8) & 0x00ff00ffu;
    }
    return divisor.Divide(blueRed & 0xffffu) | divisor.Divide(greenUnused & 0xffffu) << 8 |
           divisor.Divide(blueRed >> 16) << 16;
}

// Per-channel mean of `count` pixels in a row, starting at `first`, for any count.
uint32_t CurlMeanOfLongRun(const uint8_t* first, int count) {
    int b = 0, g = 0, r = 0;
    for (int i = 0; i < count; ++i, first += 4) {
        b += first[0];
        g += first[1];
        r += first[2];
    }
    return static_cast<uint32_t>(b / count) | static_cast<uint32_t>(g / count) << 8 |
           static_cast<uint32_t>(r / count) << 16;
}

inline uint8_t CurlAddClamped(uint8_t value, int delta) {
    return static_cast<uint8_t>(std::clamp(value + delta, 0, 255));
}

// A brightening or darkening beyond a whole channel does no more than a whole channel.
inline int CurlChannelDelta(int64_t delta) {
    return static_cast<int>(std::clamp<int64_t>(delta, -255, 255));
}

inline void ShiftCurlPixel(uint8_t* pixel, int delta) {
    pixel[0] = CurlAddClamped(pixel[0], delta);
    pixel[1] = CurlAddClamped(pixel[1], delta);
    pixel[2] = CurlAddClamped(pixel[2], delta);
}

}  // namespace

CurlPixels::CurlPixels(QImage& image) {
    if (image.isNull() || image.depth() != 32)
        return;
    m_top = image.bits();
    m_stride = image.bytesPerLine();
    m_width = image.width();
    m_height = image.height();
}

CurlPixels CurlPixels::ReadOnly(const QImage& image) {
    CurlPixels view;
    if (image.isNull() || image.depth() != 32)
        return view;
    // constBits() keeps a shared image shared; the view is only read.
    view.m_top = const_cast<uint8_t*>(image.constBits());
    view.m_stride = image.bytesPerLine();
    view.m_width = image.width();
    view.m_height = image.height();
    return view;
}

CurlRunDivisor CurlRunDivisor::For(int length) {
    // m is 2^(16 + l) / length rounded down, plus one, where 2^l is the least power of two not
    // below the length: m × length then exceeds 2^(16 + l) by at most 2^l, which keeps
    // (sum × m) >> (16 + l) on the quotient for every sum below 2^16.
    CurlRunDivisor divisor;
    const int l = std::bit_width(static_cast<unsigned>(std::max(length, 1) - 1));
    divisor.shift = 16 + l;
    divisor.multiplier = static_cast<uint32_t>(
        (uint64_t{1} << divisor.shift) / static_cast<unsigned>(std::max(length, 1)) + 1);
    return divisor;
}

double CurlSineFactor(int turnWidth) {
    // The constants are the turn's own (its pi is 3.14259265, and 5/13 of it spans the page),
    // kept so that frames match the shipped parameter files' look.
    return turnWidth > 0 ? 3.14259265 / turnWidth * 0.3846153846153846 : 0.0;
}

void CurlFrame::Prepare(const CurlPixels& work, const CurlPixels& background,
                        const CurlPixels& page, int turnWidth, int swing, const CurlLight* light,
                        const CurlShadow* shadow) {
    m_bands = 0;
    m_columns.clear();
    m_lightOn = false;
    m_shadowOn = false;
    if (work.IsNull() || page.IsNull() || background.Width() != work.Width() ||
        background.Height() != work.Height())
        return;
    m_work = work;
    m_background = background;
    m_page = page;
    // A width beyond the page would read past its rows.
    turnWidth = std::clamp(turnWidth, 0, std::min(page.Width(), work.Width()));
    m_turnWidth = turnWidth;
    const CurlRows rows = PlaceCurlPage(work.Height(), page.Height());
    m_bottom = rows.bottom;
    m_top = rows.top;
    m_middle = rows.middle;
    m_bands = (m_middle + kCurlBandRows) / kCurlBandRows;

    const double squeeze = static_cast<double>(turnWidth) / page.Width();
    const double k = CurlSineFactor(turnWidth);
    int lastSwing = 0;  // of the turning page's last column, where the light band starts
    for (int c = 2; c < turnWidth; ++c) {
        const int m = static_cast<int>(std::sin(c * k) * swing);
        lastSwing = m;
        if (m < 1)
            continue;  // near the spine the page lies flat
        SwungColumn col{c, m, 1 + 2.0 * m / page.Height(), 0, 0, 0, {}};
        if (c < turnWidth - 1) {
            col.sourceFirst = static_cast<int>(c / squeeze + 0.5);
            col.sourceCount = static_cast<int>((c + 1) / squeeze + 0.5) - col.sourceFirst;
            col.sourceCount = std::min(col.sourceCount, page.Width() - col.sourceFirst);
            if (col.sourceCount <= 0)
                continue;
            if (col.sourceCount >= 3 && col.sourceCount <= kMaxCurlPackedRun)
                col.divisor = CurlRunDivisor::For(col.sourceCount);
        }
        // 64-bit: a swing near the top of the int range reaches far below row 0.
        col.firstRow = static_cast<int>(std::max<int64_t>(int64_t{m_bottom} - m, 0));
        m_columns.push_back(col);
    }

    if (light) {
        // The band follows the swing at its middle column, two rows inside the page. Everything
        // below is 64-bit: the parameter file's values may lie anywhere in the int range.
        const double middleColumn = (static_cast<double>(light->left) + light->right) * 0.5;
        const int64_t bandSwing = static_cast<int64_t>(std::sin(k * middleColumn) * swing - 2);
        const int64_t topRow = m_top + bandSwing;
        const int64_t bottomRow = m_bottom - bandSwing + 1;
        // A slant past 2^28 percent is as steep as any: it keeps counter × arc inside 64 bits.
        m_lightArc = std::clamp<int64_t>(light->arc, -(int64_t{1} << 28), int64_t{1} << 28);
        m_light = *light;
        // Only the rows inside the picture are walked, however far the swing reaches.
        m_lightFirstRow = std::min<int64_t>(topRow, work.Height() - 1);
        m_lightLastRow = std::max<int64_t>(bottomRow, 0);
        m_lightFirstCounter = int64_t{lastSwing} - bandSwing + (topRow - m_lightFirstRow);
        // The slant moves the band one way from the first row on: a band that starts right of
        // the turning page never comes onto it when it slants left, and stays off it when it
        // slants right.
        const int64_t startOfBand =
            (int64_t{lastSwing} - bandSwing) * m_lightArc / 100 + light->left;
        m_lightOn = topRow > bottomRow - 1 && startOfBand < turnWidth;
    }
    if (shadow) {
        m_shadow = *shadow;
        m_shadowOn = true;
    }
}

void CurlFrame::FreeMemory() {
    m_columns = {};
    m_bands = 0;
}

void CurlFrame::DrawBand(int band) const {
    if (band < 0 || band >= m_bands)
        return;
    const int firstLower = band * kCurlBandRows;
    const int endLower = std::min(firstLower + kCurlBandRows, m_middle + 1);
    for (int r = firstLower; r < endLower; ++r) {
        FillRow(r);
        const int mirror = m_work.Height() - r;
        if (r > 0 && mirror != r)
            FillRow(mirror);
    }
    DrawSwungRows(firstLower, endLower);
    if (m_lightOn)
        DrawLightRows(firstLower, endLower);
    if (m_shadowOn)
        DrawShadowRows(firstLower, endLower);
}

// The row as the turn starts it: the capture, with the flat turning page over it in the page's
// rows.
void CurlFrame::FillRow(int row) const {
    uint8_t* out = m_work.Row(row);
    const uint8_t* captured = m_background.Row(row);
    const size_t rowBytes = 4 * static_cast<size_t>(m_work.Width());
    if (row >= m_bottom && row < m_top) {
        const size_t flatBytes = 4 * static_cast<size_t>(m_turnWidth);
        std::memcpy(out, m_page.Row(row - m_bottom), flatBytes);
        std::memcpy(out + flatBytes, captured + flatBytes, rowBytes - flatBytes);
    } else {
        std::memcpy(out, captured, rowBytes);
    }
}

void CurlFrame::DrawSwungRows(int firstLower, int endLower) const {
    const int height = m_work.Height();
    const int u = m_page.Height();
    const int middleSource = static_cast<int>((u + 1) * 0.5);
    const int last = std::min({m_middle, height - 1, endLower - 1});
    for (size_t batch = 0; batch < m_columns.size(); batch += kCurlColumnBatch) {
        const SwungColumn* columns = m_columns.data() + batch;
        const size_t count = std::min(kCurlColumnBatch, m_columns.size() - batch);
        int first = m_bottom;
        for (size_t i = 0; i < count; ++i) first = std::min(first, columns[i].firstRow);
        for (int r = std::max(first, firstLower); r <= last; ++r) {
            uint8_t* lowerRow = m_work.Row(r);
            // Row 0 has no mirror inside the image.
            uint8_t* upperRow = r > 0 ? m_work.Row(height - r) : nullptr;
            // Neighbouring columns mostly share one swing, and with it the source row.
            int swingOfRow = -1;
            int s = 0;
            const uint8_t* source = nullptr;      // page row s
            const uint8_t* sourcePair = nullptr;  // the row above it, or itself at the top
            const uint8_t* mirror = nullptr;      // page row u - s
            const uint8_t* mirrorPair = nullptr;  // the row below that
            for (size_t i = 0; i < count; ++i) {
                const SwungColumn& col = columns[i];
                if (r < col.firstRow)
                    continue;
                if (col.swing != swingOfRow) {
                    swingOfRow = col.swing;
                    s = static_cast<int>((r - m_middle) / col.stretch + middleSource + 0.5);
                    if (s >= 0 && s < u) {
                        source = m_page.Row(s);
                        sourcePair = s + 1 < u ? m_page.Row(s + 1) : source;
                        mirror = s > 0 ? m_page.Row(u - s) : nullptr;
                        mirrorPair = s > 0 ? m_page.Row(u - s - 1) : nullptr;
                    }
                }
                if (s < 0 || s >= u)
                    continue;
                const ptrdiff_t at = 4 * static_cast<ptrdiff_t>(col.column);
                StoreCurlColour(lowerRow + at, SwungColour(col, source, sourcePair));
                if (upperRow && s > 0)
                    StoreCurlColour(upperRow + at, SwungColour(col, mirror, mirrorPair));
            }
        }
    }
}

// The colour of a swung column's pixel made from page row `row`: the mean of its source run,
// or for a single page column the mean of that pixel and the one in `pairRow`.
uint32_t CurlFrame::SwungColour(const SwungColumn& col, const uint8_t* row,
                                const uint8_t* pairRow) {
    const uint8_t* first = row + 4 * static_cast<ptrdiff_t>(col.sourceFirst);
    switch (col.sourceCount) {
        case 0:
            return kCurlEdgeGrey;
        case 1:
            return CurlMeanOfTwo(
                LoadCurlPixel(first),
                LoadCurlPixel(pairRow + 4 * static_cast<ptrdiff_t>(col.sourceFirst)));
        case 2:
            return CurlMeanOfTwo(LoadCurlPixel(first), LoadCurlPixel(first + 4));
        default:
            return col.sourceCount <= kMaxCurlPackedRun
                       ? CurlMeanOfPackedRun(first, col.sourceCount, col.divisor)
                       : CurlMeanOfLongRun(first, col.sourceCount);
    }
}

void CurlFrame::DrawLightRows(int firstLower, int endLower) const {
    const int height = m_work.Height();
    // The rows the band owns: its lower rows and their mirrors, from the top down as the band
    // is drawn.
    const int upperFirst = std::max(firstLower, 1);
    for (int lower = endLower - 1; lower >= upperFirst; --lower) {
        const int row = height - lower;
        if (row > m_middle)
            DrawLightRow(row);
    }
    for (int row = endLower - 1; row >= firstLower; --row) DrawLightRow(row);
}

void CurlFrame::DrawLightRow(int row) const {
    if (row > m_lightFirstRow || row < m_lightLastRow)
        return;
    // The band is drawn from its first row down and stops at the first row where its left
    // column lies at or beyond the turning page's edge. The slant moves it one way only: slanting
    // right, the rows above a row that starts on the page start on it too; slanting left, no row
    // starts further right than the band's top row, which Prepare found on the page. So a row
    // is drawn when it starts on the page itself.
    const int64_t counter = m_lightFirstCounter + (m_lightFirstRow - row);
    const int64_t shift = counter * m_lightArc / 100;
    const int64_t a = shift + m_light.left;
    const int64_t b = shift + m_light.right;
    if (a >= m_turnWidth)
        return;
    const int64_t end = std::min<int64_t>(b, m_turnWidth);
    const int64_t half = (b - a) / 2;
    const int64_t centre = (a + b) / 2;
    const int64_t scale = (end - a) / 2;
    // power × t / scale in doubles is the integer quotient as long as power × t stays below
    // 2^53: the division's rounding is then smaller than the distance to the next whole number.
    // Every shipped file stays far below; a 64-bit division per pixel cost more than the rest
    // of the band.
    const int64_t power = m_light.power;
    const bool quotientInDouble =
        (power < 0 ? -power : power) * std::max<int64_t>(half, 0) < (int64_t{1} << 53);
    const double scaleInDouble = static_cast<double>(scale);
    uint8_t* pixels = m_work.Row(row);
    for (int64_t c = std::max<int64_t>(a, 0); c < end; ++c) {
        int64_t t = half - (c > centre ? c - centre : centre - c);
        if (t > 0) {
            if (scale <= 0)
                t = power;
            else if (quotientInDouble)
                t = static_cast<int64_t>(static_cast<double>(power * t) / scaleInDouble);
            else
                t = power * t / scale;
        }
        t = std::min<int64_t>(t, power);
        if (t != 0)
            ShiftCurlPixel(pixels + 4 * c, CurlChannelDelta(t));
    }
}

// Darkens the columns right of the turning page's edge, deepest next to it; the area's last
// column is never reached.
void CurlFrame::DrawShadowRows(int firstLower, int endLower) const {
    const int height = m_work.Height();
    const int end = static_cast<int>(
        std::min<int64_t>(int64_t{m_turnWidth} + m_shadow.width, m_work.Width() - 1));
    const int firstColumn = std::max(m_turnWidth, 0);
    if (firstColumn >= end)
        return;
    const int firstRow = std::max({m_shadow.bottom, 0, firstLower});
    const int lastRow = std::min(m_middle, endLower - 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        const int mirror = height - r;
        const bool mirrored = r >= m_shadow.top && mirror != r && mirror < height;
        for (int c = firstColumn; c < end; ++c) {
            const int darken = CurlChannelDelta(int64_t{m_shadow.power} * (end - c) / 10);
            ShiftCurlPixel(m_work.Pixel(r, c), -darken);
            if (mirrored)
                ShiftCurlPixel(m_work.Pixel(mirror, c), -darken);
        }
    }
}
