#include "albumview/PageCurl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t kEdgeGrey = 102;

// The page's vertical placement inside the work image.
struct CurlRows {
    int bottom;  // D: the page's bottom row
    int top;     // T: one row above the page's top row
    int middle;  // S
};

CurlRows PlacePage(int areaHeight, int pageHeight) {
    return {(areaHeight - pageHeight) / 2, (areaHeight + pageHeight) / 2, areaHeight / 2};
}

void CopyFlatPage(const CurlPixels& work, const CurlPixels& page, int turnWidth,
                  const CurlRows& rows) {
    const int first = std::max(rows.bottom, 0);
    const int end = std::min(rows.top, work.Height());
    for (int r = first; r < end; ++r)
        std::memcpy(work.Row(r), page.Row(r - rows.bottom), 4 * static_cast<size_t>(turnWidth));
}

// Per-channel mean of `count` pixels in a row, starting at `first`.
inline void MeanOfRun(uint8_t* out, const uint8_t* first, int count) {
    int b = 0, g = 0, r = 0;
    for (int i = 0; i < count; ++i, first += 4) {
        b += first[0];
        g += first[1];
        r += first[2];
    }
    out[0] = static_cast<uint8_t>(b / count);
    out[1] = static_cast<uint8_t>(g / count);
    out[2] = static_cast<uint8_t>(r / count);
}

inline void MeanOfTwo(uint8_t* out, const uint8_t* a, const uint8_t* b) {
    out[0] = static_cast<uint8_t>((a[0] + b[0]) / 2);
    out[1] = static_cast<uint8_t>((a[1] + b[1]) / 2);
    out[2] = static_cast<uint8_t>((a[2] + b[2]) / 2);
}

inline void SetGrey(uint8_t* out) {
    out[0] = out[1] = out[2] = kEdgeGrey;
}

// One swung column: source columns p to p + q - 1 stretched over rows D - M up to the middle,
// and mirrored into the upper half (rows H - r take page rows u - s).
struct SwungColumn {
    int column;
    int swing;        // M
    double stretch;   // N
    int sourceFirst;  // p
    int sourceCount;  // q; 0 marks the free edge, drawn as a grey line
};

void DrawSwungPixel(const CurlPixels& work, const CurlPixels& page, int r, int s,
                    const SwungColumn& col) {
    const int height = work.Height();
    const int u = page.Height();
    // Row 0 has no mirror inside the image.
    const bool mirrored = s > 0 && r > 0;
    if (col.sourceCount == 0) {
        SetGrey(work.Pixel(r, col.column));
        if (mirrored)
            SetGrey(work.Pixel(height - r, col.column));
    } else if (col.sourceCount == 1) {
        MeanOfTwo(work.Pixel(r, col.column), page.Pixel(s, col.sourceFirst),
                  page.Pixel(std::min(s + 1, u - 1), col.sourceFirst));
        if (mirrored)
            MeanOfTwo(work.Pixel(height - r, col.column), page.Pixel(u - s, col.sourceFirst),
                      page.Pixel(u - s - 1, col.sourceFirst));
    } else {
        MeanOfRun(work.Pixel(r, col.column), page.Pixel(s, col.sourceFirst), col.sourceCount);
        if (mirrored)
            MeanOfRun(work.Pixel(height - r, col.column), page.Pixel(u - s, col.sourceFirst),
                      col.sourceCount);
    }
}

// A few neighbouring swung columns drawn row by row, so that each row's pixels are touched
// together rather than one column at a time down the whole picture.
constexpr size_t kColumnBatch = 16;

struct ColumnBatch {
    SwungColumn columns[kColumnBatch];
    size_t count = 0;
};

void DrawSwungColumns(const CurlPixels& work, const CurlPixels& page, const CurlRows& rows,
                      ColumnBatch& batch) {
    if (batch.count == 0)
        return;
    const int u = page.Height();
    const int middleSource = static_cast<int>((u + 1) * 0.5);
    // 64-bit: a swing near the top of the int range reaches far below row 0.
    int64_t first = rows.bottom;
    for (size_t i = 0; i < batch.count; ++i)
        first = std::min(first, int64_t{rows.bottom} - batch.columns[i].swing);
    first = std::max<int64_t>(first, 0);
    const int last = std::min(rows.middle, work.Height() - 1);
    for (int r = static_cast<int>(std::min<int64_t>(first, last + int64_t{1})); r <= last; ++r) {
        // Neighbouring columns mostly share one swing, and with it the source row.
        int swingOfRow = -1;
        int s = 0;
        for (size_t i = 0; i < batch.count; ++i) {
            const SwungColumn& col = batch.columns[i];
            if (r < int64_t{rows.bottom} - col.swing)
                continue;
            if (col.swing != swingOfRow) {
                swingOfRow = col.swing;
                s = static_cast<int>((r - rows.middle) / col.stretch + middleSource + 0.5);
            }
            if (s >= 0 && s < u)
                DrawSwungPixel(work, page, r, s, col);
        }
    }
    batch.count = 0;
}

inline uint8_t AddClamped(uint8_t value, int delta) {
    return static_cast<uint8_t>(std::clamp(value + delta, 0, 255));
}

// A brightening or darkening beyond a whole channel does no more than a whole channel.
inline int ChannelDelta(int64_t delta) {
    return static_cast<int>(std::clamp<int64_t>(delta, -255, 255));
}

inline void ShiftPixel(uint8_t* pixel, int delta) {
    pixel[0] = AddClamped(pixel[0], delta);
    pixel[1] = AddClamped(pixel[1], delta);
    pixel[2] = AddClamped(pixel[2], delta);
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

double CurlSineFactor(int turnWidth) {
    // The constants are the turn's own (its pi is 3.14259265, and 5/13 of it spans the page),
    // kept so that frames match the shipped parameter files' look.
    return turnWidth > 0 ? 3.14259265 / turnWidth * 0.3846153846153846 : 0.0;
}

int DrawCurledPage(const CurlPixels& work, const CurlPixels& page, int turnWidth, int swing) {
    if (work.IsNull() || page.IsNull())
        return 0;
    // A width beyond the page would read past its rows.
    turnWidth = std::clamp(turnWidth, 0, std::min(page.Width(), work.Width()));
    const CurlRows rows = PlacePage(work.Height(), page.Height());
    CopyFlatPage(work, page, turnWidth, rows);

    const double squeeze = static_cast<double>(turnWidth) / page.Width();
    const double k = CurlSineFactor(turnWidth);
    int lastSwing = 0;
    ColumnBatch batch;
    for (int c = 2; c < turnWidth; ++c) {
        const int m = static_cast<int>(std::sin(c * k) * swing);
        lastSwing = m;
        if (m < 1)
            continue;  // near the spine the page lies flat
        SwungColumn col{c, m, 1 + 2.0 * m / page.Height(), 0, 0};
        if (c < turnWidth - 1) {
            col.sourceFirst = static_cast<int>(c / squeeze + 0.5);
            col.sourceCount = static_cast<int>((c + 1) / squeeze + 0.5) - col.sourceFirst;
            col.sourceCount = std::min(col.sourceCount, page.Width() - col.sourceFirst);
            if (col.sourceCount <= 0)
                continue;
        }
        batch.columns[batch.count++] = col;
        if (batch.count == kColumnBatch)
            DrawSwungColumns(work, page, rows, batch);
    }
    DrawSwungColumns(work, page, rows, batch);
    return lastSwing;
}

void DrawLightBand(const CurlPixels& work, const CurlLight& light, int pageHeight, int turnWidth,
                   int swing, int lastSwing) {
    if (work.IsNull())
        return;
    turnWidth = std::min(turnWidth, work.Width());
    const CurlRows rows = PlacePage(work.Height(), pageHeight);
    const double k = CurlSineFactor(turnWidth);
    // The band follows the swing at its middle column, two rows inside the page. Everything
    // below is 64-bit: the parameter file's values may lie anywhere in the int range.
    const double middleColumn = (static_cast<double>(light.left) + light.right) * 0.5;
    const int64_t bandSwing = static_cast<int64_t>(std::sin(k * middleColumn) * swing - 2);
    const int64_t topRow = rows.top + bandSwing;
    const int64_t bottomRow = rows.bottom - bandSwing + 1;
    if (topRow <= bottomRow - 1)
        return;
    // A slant past 2^28 percent is as steep as any: it keeps counter × arc inside 64 bits.
    const int64_t arc = std::clamp<int64_t>(light.arc, -(int64_t{1} << 28), int64_t{1} << 28);
    const auto bandStart = [&](int64_t counter) { return counter * arc / 100 + light.left; };
    // The slant moves the band one way from the first row on: a band that starts right of the
    // turning page never comes onto it when it slants left, and stays off it when it slants right.
    if (bandStart(int64_t{lastSwing} - bandSwing) >= turnWidth)
        return;
    // Only the rows inside the picture are walked, however far the swing reaches.
    const int64_t firstRow = std::min<int64_t>(topRow, work.Height() - 1);
    const int64_t lastRow = std::max<int64_t>(bottomRow, 0);
    int64_t counter = int64_t{lastSwing} - bandSwing + (topRow - firstRow);
    for (int64_t r = firstRow; r >= lastRow; --r, ++counter) {
        const int64_t shift = counter * arc / 100;
        const int64_t a = shift + light.left;
        const int64_t b = shift + light.right;
        if (a >= turnWidth)
            return;  // the slant only moves the band further right
        const int64_t end = std::min<int64_t>(b, turnWidth);
        const int64_t half = (b - a) / 2;
        const int64_t centre = (a + b) / 2;
        const int64_t scale = (end - a) / 2;
        uint8_t* row = work.Row(static_cast<int>(r));
        for (int64_t c = std::max<int64_t>(a, 0); c < end; ++c) {
            int64_t t = half - (c > centre ? c - centre : centre - c);
            if (t > 0)
                t = scale > 0 ? light.power * t / scale : light.power;
            t = std::min<int64_t>(t, light.power);
            if (t != 0)
                ShiftPixel(row + 4 * c, ChannelDelta(t));
        }
    }
}

void DrawPageShadow(const CurlPixels& work, const CurlShadow& shadow, int turnWidth) {
    if (work.IsNull())
        return;
    const int height = work.Height();
    const int middle = height / 2;
    const int end = static_cast<int>(
        std::min<int64_t>(int64_t{turnWidth} + shadow.width, work.Width() - 1));
    for (int c = std::max(turnWidth, 0); c < end; ++c) {
        const int darken = ChannelDelta(int64_t{shadow.power} * (end - c) / 10);
        for (int r = std::max(shadow.bottom, 0); r <= middle; ++r) {
            ShiftPixel(work.Pixel(r, c), -darken);
            const int mirror = height - r;
            if (r >= shadow.top && mirror != r && mirror < height)
                ShiftPixel(work.Pixel(mirror, c), -darken);
        }
    }
}
