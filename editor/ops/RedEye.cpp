// Remove Red Eye: more contrast, less saturation, over the whole picture. The effect runner
// hands it the lifted selection, so only the eye is pasted back.
#include <array>
#include <cmath>

#include "editor/image/Raster.h"
#include "editor/ops/ColourMath.h"
#include "editor/ops/PixelLoops.h"

bool CRaster::RemoveRedEye(int strength) {
    if (!m_dib)
        return false;
    const double saturation = float(1 - strength * 0.01);
    const double contrast = float((strength * 0.3 + 100) * 0.01);
    std::array<BYTE, 256> boosted{};
    for (int c = 0; c < 256; ++c) {
        boosted[size_t(c)] = BYTE(ClampChannel(int64_t(std::trunc((c - 128) * contrast + 128))));
    }
    ChangeColours(*this, RegionSpans(nullptr, Width(), Height()), [&](RGBQUAD& c) {
        c.rgbBlue = boosted[c.rgbBlue];
        c.rgbGreen = boosted[c.rgbGreen];
        c.rgbRed = boosted[c.rgbRed];
        c = ShiftHueScaleSaturation(c, 0, saturation);
    });
    return true;
}
