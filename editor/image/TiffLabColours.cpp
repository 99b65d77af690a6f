/*
 * Converts L*a*b* samples to red, green and blue through libtiff's CIELab state. The constructor
 * takes the page's white point, falling back to D50, and initialises that state for an sRGB
 * display. FromLab applies the inverse L*a*b* formulas to get X, Y and Z, and then TIFFXYZToRGB
 * maps them to display values. Colour8 and Colour16 only rescale the stored samples to L* from 0
 * to 100 and a*, b* in whole units.
 */
#include "editor/image/TiffLabColours.h"

namespace {

// The display libtiff's RGBA reading converts L*a*b* for: sRGB primaries, gamma 2.4.
const TIFFDisplay kSrgbDisplay = {
    {{3.2410F, -1.5374F, -0.4986F}, {-0.9692F, 1.8760F, 0.0416F}, {0.0556F, -0.2040F, 1.0570F}},
    100.0F, 100.0F, 100.0F,
    255, 255, 255,
    1.0F, 1.0F, 1.0F,
    2.4F, 2.4F, 2.4F,
};

// One of X, Y, Z from its share of the curve, straight below the curve's knee.
float FromCurve(float t, float white) {
    // 0.13793 is 16/116, the offset of the linear segment below the knee.
    return t < 0.2069F ? white * (t - 0.13793F) / 7.787F : white * t * t * t;
}

}  // namespace

TiffLabColours::TiffLabColours(TIFF* tif) : m_state(std::make_unique<TIFFCIELabToRGB>()) {
    float* whitePoint = nullptr;
    float white[3] = {96.425F, 100.0F, 82.468F};  // D50, the tag's default
    // The white point is stored as chromaticity x, y and is turned into X, Y, Z with Y fixed at
    // 100. For example, (0.3127, 0.3290) gives X 95.05, Y 100 and Z 108.91.
    if (TIFFGetFieldDefaulted(tif, TIFFTAG_WHITEPOINT, &whitePoint) && whitePoint && whitePoint[1] > 0) {
        white[0] = whitePoint[0] / whitePoint[1] * 100.0F;
        white[2] = (1.0F - whitePoint[0] - whitePoint[1]) / whitePoint[1] * 100.0F;
    }
    TIFFCIELabToRGBInit(m_state.get(), &kSrgbDisplay, white);
}

TiffLabColours::~TiffLabColours() = default;

RGBQUAD TiffLabColours::FromLab(float l, float a, float b) const {
    const TIFFCIELabToRGB& s = *m_state;
    float y, cubeRootY;
    if (l < 8.856F) {
        y = l * s.Y0 / 903.292F;
        cubeRootY = 7.787F * (y / s.Y0) + 16.0F / 116.0F;
    } else {
        cubeRootY = (l + 16.0F) / 116.0F;
        y = s.Y0 * cubeRootY * cubeRootY * cubeRootY;
    }
    const float x = FromCurve(a / 500.0F + cubeRootY, s.X0);
    const float z = FromCurve(cubeRootY - b / 200.0F, s.Z0);
    uint32_t red = 0, green = 0, blue = 0;
    TIFFXYZToRGB(m_state.get(), x, y, z, &red, &green, &blue);
    return RGBQUAD{static_cast<BYTE>(blue), static_cast<BYTE>(green), static_cast<BYTE>(red), 0};
}

RGBQUAD TiffLabColours::Colour8(uint8_t l, int8_t a, int8_t b) const {
    return FromLab(l * 100.0F / 255.0F, a, b);
}

RGBQUAD TiffLabColours::Colour16(uint16_t l, int16_t a, int16_t b) const {
    // The 16-bit a* and b* are in 256ths, so a stored 256 is 1.0 and -512 is -2.0.
    return FromLab(l * 100.0F / 65535.0F, a / 256.0F, b / 256.0F);
}
