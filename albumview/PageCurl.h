#pragma once
// The pixel work of one page-turn frame: the turning page squeezed toward the spine with every
// column swung up and down along a sine, the light band on it and the shadow beside its edge.
// Everything works in place on 32-bit pixels (blue, green, red, unused) with rows counted from
// the bottom edge, the way the turn's geometry is laid out; nothing is allocated.

#include <QImage>

#include <cstddef>
#include <cstdint>

// A 32-bit picture seen bottom-up: Row(0) is its bottom line.
class CurlPixels {
public:
    CurlPixels() = default;
    explicit CurlPixels(QImage& image);
    // A read-only view; writing through it is the caller's fault.
    static CurlPixels ReadOnly(const QImage& image);

    bool IsNull() const { return m_top == nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint8_t* Row(int r) const {
        return m_top + static_cast<ptrdiff_t>(m_height - 1 - r) * m_stride;
    }
    uint8_t* Pixel(int r, int c) const { return Row(r) + 4 * static_cast<ptrdiff_t>(c); }

private:
    uint8_t* m_top = nullptr;
    ptrdiff_t m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

// The light band on the turning page.
struct CurlLight {
    int left = 100;  // columns of the band on the turning page
    int right = 200;
    int power = 30;  // largest brightening
    int arc = 0;     // slant: percent of a column per row
};

// The shadow on the page underneath, beside the turning page's edge.
struct CurlShadow {
    int width = 6;
    int power = 200;  // a column n columns from the shadow's outer end loses power × n / 10
    int bottom = 6;   // first shadowed row above the area's bottom
    int top = 9;      // first row mirrored into the upper half
};

// The sine factor of a turning width: column c swings by int(sin(c × K) × swing).
double CurlSineFactor(int turnWidth);

// Paints the turning page, `turnWidth` columns wide, into `work` (the page centred vertically):
// a flat copy first, then every column whose swing is 1 or more stretched over the page's
// height plus twice its swing, and a grey line along the free edge. Answers the swing of the
// last column (0 when none is swung). `turnWidth` is expected within 0 to the page's width.
int DrawCurledPage(const CurlPixels& work, const CurlPixels& page, int turnWidth, int swing);

// Brightens the band of columns `light.left` to `light.right` (slanted by `light.arc`) over
// the turning page's rows; `lastSwing` is DrawCurledPage's answer.
void DrawLightBand(const CurlPixels& work, const CurlLight& light, int pageHeight, int turnWidth,
                   int swing, int lastSwing);

// Darkens the columns right of the turning page's edge, deepest next to it; the area's last
// column is never reached.
void DrawPageShadow(const CurlPixels& work, const CurlShadow& shadow, int turnWidth);
