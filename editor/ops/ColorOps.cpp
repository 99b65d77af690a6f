// The per-pixel colour effects of CRaster. A true-colour image changes its selected pixels; a
// palette image changes its colour table, and so every pixel. Each channel effect is a table
// of 256 results worked out once, so the pixel loop only looks values up.
#include <array>
#include <cmath>
#include <cstring>

#include "editor/image/Raster.h"
#include "editor/ops/ColourMath.h"
#include "editor/ops/PixelLoops.h"

namespace {

using ChannelTable = std::array<BYTE, 256>;

// Evaluates the formula once for each channel value 0..255. Each result passes through
// ClampChannel and is narrowed to a byte, so a formula may return negative or oversized values.
template <typename Formula>
ChannelTable MakeTable(Formula formula) {
    ChannelTable table{};
    for (int c = 0; c < 256; ++c) table[size_t(c)] = BYTE(ClampChannel(formula(c)));
    return table;
}

// Truncates toward zero before clamping, so -0.7 becomes 0 rather than -1, and 254.9 becomes 254.
int64_t Trunc(double v) {
    return static_cast<int64_t>(std::trunc(v));
}

// Runs the blue, green and red tables over the selected pixels (true colour) or the colour
// table (palette images), leaving transparent pixels alone when asked.
void ApplyTables(CRaster& image, const ChannelTable& blue, const ChannelTable& green,
                 const ChannelTable& red, bool skipTransparent) {
    // Used for each palette entry and each pixel colour. The transparency test comes before the
    // lookups, so the transparent colour keeps its exact value.
    const auto change = [&](RGBQUAD& c) {
        if (skipTransparent && IsTransparentColour(image, c))
            return;
        c.rgbBlue = blue[c.rgbBlue];
        c.rgbGreen = green[c.rgbGreen];
        c.rgbRed = red[c.rgbRed];
    };
    // Images below 24 bits per pixel have their palette changed, so the selection does not limit
    // the effect on them.
    if (image.BitCount() < 24) {
        ChangePalette(image, change);
        return;
    }
    // Worked out once outside the pixel loop: when there is no transparent index, no pixel needs
    // the colour test.
    const bool transparency = skipTransparent && image.TransparentIndex() >= 0;
    ChangeSpanPixels(image, SelectedSpans(image), [&](uint8_t* p) {
        if (transparency && IsTransparentColour(image, ColourAt(p)))
            return;
        // Byte 0 is blue, byte 1 green and byte 2 red, in the same order as RGBQUAD.
        p[0] = blue[p[0]];
        p[1] = green[p[1]];
        p[2] = red[p[2]];
    });
}

void ApplyTable(CRaster& image, const ChannelTable& table, bool skipTransparent) {
    ApplyTables(image, table, table, table, skipTransparent);
}

// The weights add up to 1024, so the shift by 10 gives a weighted mean that stays within a byte:
// white gives 255*1024 >> 10 = 255.
BYTE GrayOf(BYTE blue, BYTE green, BYTE red) {
    return BYTE((117 * blue + 601 * green + 306 * red) >> 10);
}

}  // namespace

bool CRaster::ToGrayScale() {
    // A page with a transparent colour index is refused and left unchanged.
    if (!m_dib || TransparentIndex() >= 0)
        return false;
    // Copies of the selection and the shape are taken first so they can be set again on the
    // converted image at the end.
    const std::optional<QRegion> selection = m_selection;
    const std::optional<QRegion> shape = m_shape;
    const int32_t width = Width();
    if (BitCount() < 24) {
        // For palette images the gray of each entry is stored in its blue byte, which both
        // branches below read as the gray of that index.
        for (uint32_t i = 0; i < ColorsUsed(); ++i) {
            RGBQUAD& entry = Palette()[i];
            entry.rgbBlue = GrayOf(entry.rgbBlue, entry.rgbGreen, entry.rgbRed);
        }
    }
    if (BitCount() == 8) {
        uint8_t* rows = Bits();
        const RGBQUAD* palette = Palette();
        // Each index byte is replaced by its entry's gray, so once the gray palette is set, index
        // and gray are the same value.
        for (size_t i = 0; i < ImageSize(); ++i) rows[i] = palette[rows[i]].rgbBlue;
        MakeGrayPalette();
    } else {
        // Other depths get a new 8-bit buffer: 24-bit pixels are weighed directly, and lower
        // palette depths are looked up through their index.
        CRaster gray;
        gray.CopyInfoBlock(*this);
        if (!gray.CreateBuffer(width, Height(), 8, Type()))
            return false;
        gray.MakeGrayPalette();
        const bool trueColour = BitCount() == 24;
        // Rows are split into bands that may run at once; each band writes only its own rows of
        // the gray image.
        ParallelBands(Height(), width, [&](int32_t begin, int32_t end) {
            for (int32_t y = begin; y < end; ++y) {
                const uint8_t* in = Row(y);
                uint8_t* out = gray.Row(y);
                for (int32_t x = 0; x < width; ++x) {
                    out[x] = trueColour ? GrayOf(in[3 * x], in[3 * x + 1], in[3 * x + 2])
                                        : Palette()[ReadPixelIndex(x, y)].rgbBlue;
                }
            }
        });
        // The alpha channel describes the same pixels and stays with them.
        std::swap(gray.m_alpha, m_alpha);
        TakeOver(gray);
    }
    // The shape is cleared and then combined back with RGN_COPY, and after that the selection is
    // set again the same way.
    m_shape.reset();
    if (shape)
        CombineShape(*shape, RGN_COPY);
    if (selection)
        SetSelection(*selection, RGN_COPY);
    return true;
}

bool CRaster::Negate() {
    if (!m_dib)
        return false;
    if (BitCount() == 24) {
        // Only the selected spans are inverted; for example, 200 becomes 55.
        ChangeSpanPixels(*this, SelectedSpans(*this), [](uint8_t* p) {
            p[0] = BYTE(255 - p[0]);
            p[1] = BYTE(255 - p[1]);
            p[2] = BYTE(255 - p[2]);
        });
        // The transparent colour follows the pixels when all of them were inverted.
        if (!m_selection) {
            RGBQUAD& b = m_info.background;
            b = RGBQUAD{BYTE(255 - b.rgbBlue), BYTE(255 - b.rgbGreen), BYTE(255 - b.rgbRed),
                        b.rgbReserved};
        }
    } else if (!HasGrayPalette()) {
        // A colour palette is inverted entry by entry, which changes every pixel whatever the
        // selection.
        ChangePalette(*this, [](RGBQUAD& c) {
            c = RGBQUAD{BYTE(255 - c.rgbBlue), BYTE(255 - c.rgbGreen), BYTE(255 - c.rgbRed),
                        c.rgbReserved};
        });
    } else {
        // Only the 8-bit ramp is a gray palette; inverting the index inverts the gray.
        for (const PixelSpan& span : SelectedSpans(*this)) {
            uint8_t* row = Row(span.y);
            for (int32_t x = span.left; x < span.right; ++x) row[x] = BYTE(255 - row[x]);
        }
    }
    return true;
}

bool CRaster::AdjustBrightnessContrast(int brightness, int contrast) {
    if (!m_dib)
        return false;
    // Contrast -100 gives factor 0 and contrast 0 gives 1. With contrast 50 and brightness 10 the
    // factor is 1.5, so channel 200 maps to 72*1.5+10+128 = 246 and channel 100 maps to -42+138 =
    // 96: values spread around 128 before the brightness is added.
    const double factor = float((contrast + 100) * 0.01f);
    ApplyTable(*this,
               MakeTable([&](int c) { return Trunc((c - 128) * factor + brightness + 128); }),
               true);
    return true;
}

bool CRaster::ShiftRgb(int redShift, int greenShift, int blueShift) {
    if (!m_dib)
        return false;
    const auto shifted = [](int shift) {
        // Each channel gets its own table adding its shift; a shift of 30 turns 100 into 130, and
        // MakeTable clamps the ends.
        return MakeTable([shift](int c) { return int64_t{c} + shift; });
    };
    ApplyTables(*this, shifted(blueShift), shifted(greenShift), shifted(redShift), true);
    return true;
}

bool CRaster::ApplyGamma(float gamma) {
    // The test is written as !(gamma > 0) so that NaN is refused along with zero and negative
    // values.
    if (!m_dib || !(gamma > 0))
        return false;
    const double e = 1.0f / gamma;
    const double k = std::pow(255.0, e) * 0.00392156862745098;
    // The exponent is 1/gamma, so 0 stays 0 for any gamma.
    ApplyTable(*this, MakeTable([&](int c) { return Trunc(std::pow(double(c), e) / k); }), true);
    return true;
}

bool CRaster::Solarize(int level) {
    if (!m_dib)
        return false;
    // With level 128, 200 becomes 55 and 100 stays as it is; level 0 inverts every value, and a
    // level above 255 changes none.
    const auto solarized = [level](int c) { return c >= level ? 255 - c : c; };
    // Transparent pixels are changed too, so the background colour below goes through the same
    // formula and still matches them.
    ApplyTable(*this, MakeTable(solarized), false);
    if (TransparentIndex() >= 0) {
        RGBQUAD& b = m_info.background;
        b.rgbBlue = BYTE(solarized(b.rgbBlue));
        b.rgbGreen = BYTE(solarized(b.rgbGreen));
        b.rgbRed = BYTE(solarized(b.rgbRed));
    }
    return true;
}

bool CRaster::ShiftHueSaturation(BYTE hueShift, int saturation) {
    if (!m_dib)
        return false;
    // Saturation -100 gives factor 0, which removes all saturation, and 100 doubles it.
    const double factor = float(1 + saturation * 0.01);
    // Each colour goes through HSL by way of ShiftHueScaleSaturation.
    ChangeColours(*this, SelectedSpans(*this),
                  [&](RGBQUAD& c) { c = ShiftHueScaleSaturation(c, hueShift, factor); });
    return true;
}
