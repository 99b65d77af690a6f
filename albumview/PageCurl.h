#pragma once
// The pixel work of one page-turn frame: the turning page squeezed toward the spine with every
// column swung up and down along a sine, the light band on it and the shadow beside its edge.
// Everything works in place on 32-bit pixels (blue, green, red, unused) with rows counted from
// the bottom edge, the way the turn's geometry is laid out; no frame allocates.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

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

// A swung pixel is the mean of a run of page pixels. Runs of up to kMaxCurlPackedRun pixels sum
// each channel within 16 bits, and their sums are divided by the run's length with a multiplier
// and a shift: exactly the integer quotient for every sum below 2^16, without a division.
constexpr int kMaxCurlPackedRun = 257;  // 255 × 257 = 65535

struct CurlRunDivisor {
    uint32_t multiplier = 1;
    int shift = 0;

    // For a run of `length` pixels, 1 to kMaxCurlPackedRun.
    static CurlRunDivisor For(int length);
    uint32_t Divide(uint32_t sum) const {
        return static_cast<uint32_t>((uint64_t{sum} * multiplier) >> shift);
    }
};

// One frame of a turn, worked out once and then drawn band by band. A band is a run of rows of
// the lower half together with their mirror images in the upper half, and everything the frame
// draws on a row (the capture, the flat page, the swung columns, the light band, the shadow)
// comes from that row's band alone: bands write disjoint rows, so they may be drawn in any
// order and on any thread with the same pixels.
//
// The frame is the capture with the turning page, `turnWidth` columns wide, over it (centred
// vertically): flat near the spine, and every column whose swing is 1 or more stretched over
// the page's height plus twice its swing, with a grey line along the free edge; then the light
// band on the turning page and the shadow beside its edge.
class CurlFrame {
public:
    // Works out the frame; `work` and `background` must have one size, and `page` is the turning
    // page. `light` and `shadow` are null when not drawn. `turnWidth` is taken within 0 to the
    // page's width. Allocates only when the turning page is wider than on any frame before.
    void Prepare(const CurlPixels& work, const CurlPixels& background, const CurlPixels& page,
                 int turnWidth, int swing, const CurlLight* light, const CurlShadow* shadow);

    int BandCount() const { return m_bands; }
    // Draws band `band` (0 to BandCount() - 1) of the prepared frame.
    void DrawBand(int band) const;

    // Gives back the column table.
    void FreeMemory();

private:
    // One swung column: source columns p to p + q - 1 stretched over rows D - M up to the
    // middle, and mirrored into the upper half (rows H - r take page rows u - s).
    struct SwungColumn {
        int column;
        int swing;         // M
        double stretch;    // N
        int sourceFirst;   // p
        int sourceCount;   // q; 0 marks the free edge, drawn as a grey line
        int firstRow;      // the lowest row it reaches inside the picture, max(D - M, 0)
        CurlRunDivisor divisor;  // for q of 3 to kMaxCurlPackedRun
    };

    void FillRow(int row) const;
    void DrawSwungRows(int firstLower, int endLower) const;
    static uint32_t SwungColour(const SwungColumn& col, const uint8_t* row, const uint8_t* pairRow);
    void DrawLightRows(int firstLower, int endLower) const;
    void DrawLightRow(int row) const;
    void DrawShadowRows(int firstLower, int endLower) const;

    CurlPixels m_work, m_background, m_page;
    int m_turnWidth = 0;
    int m_bottom = 0;  // the page's bottom row
    int m_top = 0;     // one row above the page's top row
    int m_middle = 0;  // the last row of the lower half
    int m_bands = 0;
    std::vector<SwungColumn> m_columns;
    bool m_lightOn = false;
    CurlLight m_light;
    int64_t m_lightFirstRow = 0;  // the band's first (highest) row and last (lowest) one
    int64_t m_lightLastRow = 0;
    int64_t m_lightFirstCounter = 0;  // its slant counter on the first row
    int64_t m_lightArc = 0;
    bool m_shadowOn = false;
    CurlShadow m_shadow;
};
