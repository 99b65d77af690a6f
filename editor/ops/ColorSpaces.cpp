// Conversions between RGB and the colour spaces the hue, saturation, red-eye and repair effects
// work in. Each keeps three 8-bit components in one RGBQUAD (in the red, green and blue bytes);
// a full turn of hue is 255. The weights are single-precision constants summed in double
// precision and truncated toward zero, which the stored album edits were made with.
#include <algorithm>
#include <cmath>

#include "editor/image/Raster.h"
#include "editor/ops/ColourMath.h"
#include "editor/ops/PixelLoops.h"

namespace {

// Puts the first component in the red byte, the second in green and the third in blue, with the
// reserved byte zero; each value is cut to its low byte.
RGBQUAD Packed(int first, int second, int third) {
    return RGBQUAD{BYTE(third), BYTE(second), BYTE(first), 0};
}

int TruncToInt(double v) {
    return static_cast<int>(std::trunc(v));
}

// Truncates toward zero, then clamps with ClampChannel.
int Clamped(double v) {
    return ClampChannel(static_cast<int64_t>(std::trunc(v)));
}

// The single-precision weight as the arithmetic sees it.
constexpr double F(float weight) {
    return double(weight);
}

}  // namespace

// Components come out as hue, saturation and lightness. For r=200, g=150, b=100: l =
// (300*255+255)/510 = 150, s = (100*255+105)/210 = 121, and since red is largest, h = delta(b) -
// delta(g) = 42 - 21 = 21.
RGBQUAD CRaster::RgbToHsl(RGBQUAD colour) {
    const int r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    // Rounded mean of the largest and smallest channel, equal to (max + min + 1) / 2.
    const int l = ((max + min) * 255 + 255) / 510;
    // Grays have no hue; they get hue 170 and saturation 0.
    if (max == min)
        return Packed(170, 0, l);
    const int sum = max + min;
    const int range = max - min;
    const int s =
        l <= 127 ? (range * 255 + sum / 2) / sum : (range * 255 + (510 - sum) / 2) / (510 - sum);
    // Distance from the largest channel scaled to 42, a sixth of the 255 turn, and rounded by
    // adding half the range.
    const auto delta = [&](int c) { return ((max - c) * 42 + range / 2) / range; };
    int h;
    if (r == max) {
        h = delta(b) - delta(g);
    } else if (g == max) {
        h = 85 + delta(r) - delta(b);
    } else {
        h = 170 + delta(g) - delta(r);
    }
    // A negative hue, as when red is largest and green is below blue, wraps into the top of the
    // byte through the mask.
    return Packed(h & 0xFF, s, l);
}

float CRaster::HueToRgb(float m1, float m2, float hue) {
    double h = hue;
    // Only one turn is added or taken away. The hues HslToRgb passes lie between -120 and 480, and
    // this brings them into 0..360.
    if (h > 360) {
        h -= 360;
    } else if (h < 0) {
        h += 360;
    }
    // Hue here is in degrees. The value rises from m1 to m2 over 0..60, holds m2 up to 180, falls
    // back to m1 by 240 and holds m1 after that.
    const double sixtieth = F(0.016666668f);
    if (h < 60)
        return float(m1 + (double(m2) - m1) * h * sixtieth);
    if (h < 180)
        return m2;
    if (h < 240)
        return float(m1 + (double(m2) - m1) * (240 - h) * sixtieth);
    return m1;
}

RGBQUAD CRaster::HslToRgb(RGBQUAD hsl) {
    // The byte hue is scaled so that 255 lands at about 360 degrees; saturation and lightness are
    // scaled to 0..1.
    const double h = hsl.rgbRed * F(1.4117647f);
    const double s = hsl.rgbGreen * F(0.003921569f);
    const double l = hsl.rgbBlue * F(0.003921569f);
    if (s == 0) {
        const int gray = Clamped(l * 255);
        return Packed(gray, gray, gray);
    }
    // m2 is the higher of the two levels the channels move between, and m1 is its mirror around l.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    const auto channel = [&](double hue) {
        return Clamped(double(HueToRgb(float(m1), float(m2), float(hue))) * 255);
    };
    // Red reads the hue a third of a turn ahead, and blue a third behind.
    return Packed(channel(h + 120), channel(h), channel(h - 120));
}

RGBQUAD CRaster::RgbToYuv(RGBQUAD colour) {
    const double r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    // U and V are taken from the unclamped Y.
    const int y = TruncToInt(F(0.299f) * r + F(0.587f) * g + F(0.114f) * b);
    const int u = Clamped((b - y) * F(0.565f) + 128);
    const int v = Clamped((r - y) * F(0.713f) + 128);
    // Y goes in the red byte, U in green and V in blue.
    return Packed(ClampChannel(y), u, v);
}

RGBQUAD CRaster::YuvToRgb(RGBQUAD yuv) {
    // U and V were stored offset by 128, so that offset is taken off first.
    const double y = yuv.rgbRed, u = yuv.rgbGreen - 128.0, v = yuv.rgbBlue - 128.0;
    return Packed(Clamped(y + F(1.403f) * v), Clamped(y - F(0.344f) * u - F(0.714f) * v),
                  Clamped(y + F(1.770f) * u));
}

RGBQUAD CRaster::RgbToYiq(RGBQUAD colour) {
    const double r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    return Packed(Clamped(F(0.2992f) * r + F(0.5868f) * g + F(0.1140f) * b),
                  Clamped(F(0.5960f) * r - F(0.2742f) * g - F(0.3219f) * b + 128),
                  Clamped(F(0.2109f) * r - F(0.5229f) * g + F(0.3120f) * b + 128));
}

RGBQUAD CRaster::YiqToRgb(RGBQUAD yiq) {
    const double y = yiq.rgbRed, i = yiq.rgbGreen - 128.0, q = yiq.rgbBlue - 128.0;
    return Packed(Clamped(y + F(0.956f) * i + F(0.621f) * q),
                  Clamped(y - F(0.273f) * i - F(0.647f) * q),
                  Clamped(y - F(1.104f) * i + F(1.701f) * q));
}

RGBQUAD CRaster::RgbToXyz(RGBQUAD colour) {
    const double r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    // Positive weights that sum to about 1: no component leaves 0..255, so the low byte is it.
    const auto low = [](double v) { return TruncToInt(v) & 0xFF; };
    return Packed(low(F(0.412453f) * r + F(0.357580f) * g + F(0.180423f) * b),
                  low(F(0.212671f) * r + F(0.715160f) * g + F(0.072169f) * b),
                  low((F(0.019334f) * r + F(0.119193f) * g + F(0.950227f) * b) * F(0.9184837f)));
}

RGBQUAD CRaster::XyzToRgb(RGBQUAD xyz) {
    const double x = xyz.rgbRed, y = xyz.rgbGreen, z = xyz.rgbBlue;
    const double k = 1.088751;
    return Packed(Clamped(F(3.240479f) * x - F(1.537150f) * y - F(0.498535f) * z * k),
                  Clamped(-F(0.969256f) * x + F(1.875992f) * y + F(0.041556f) * z * k),
                  Clamped(F(0.055648f) * x - F(0.204043f) * y + F(1.057311f) * z * k));
}

RGBQUAD ShiftHueScaleSaturation(RGBQUAD colour, BYTE hueShift, double saturationFactor) {
    RGBQUAD hsl = CRaster::RgbToHsl(colour);
    // The byte addition wraps the hue around its turn: 250 plus 10 becomes 4.
    hsl.rgbRed = BYTE(hsl.rgbRed + hueShift);
    // The saturation is scaled, clamped to 0..255 and truncated; the lightness is left untouched.
    hsl.rgbGreen = BYTE(std::trunc(std::clamp(hsl.rgbGreen * saturationFactor, 0.0, 255.0)));
    RGBQUAD result = CRaster::HslToRgb(hsl);
    // The reserved byte is carried over, since HslToRgb returns it as zero.
    result.rgbReserved = colour.rgbReserved;
    return result;
}
