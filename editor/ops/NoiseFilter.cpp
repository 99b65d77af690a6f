// Add Noise: every chosen channel of every selected pixel moves by its own random amount. The
// pixels are visited in reading order on one thread, so the noise is the same on every run
// that starts from the same random state.
#include <cmath>
#include <vector>

#include "editor/image/Raster.h"
#include "editor/ops/EffectRandom.h"
#include "editor/ops/PixelLoops.h"

bool CRaster::AddNoise(int level, int channelMask) {
    if (!m_dib)
        return false;
    // The amount each of the 32768 random values gives at this level, worked out once.
    std::vector<int> amount(32768);
    for (int r = 0; r < 32768; ++r) {
        amount[size_t(r)] = int(std::trunc((r * double(3.0518509e-5f) - 0.5) * level));
    }
    const bool red = channelMask & 1, green = channelMask & 2, blue = channelMask & 4;
    EffectRandomRun random;
    const auto noisy = [&](BYTE& channel) {
        channel = BYTE(ClampChannel(int64_t{channel} + amount[size_t(random.Next())]));
    };
    const std::vector<PixelSpan> spans = SelectedSpans(*this);
    const int32_t end = spans.empty() ? 1 : spans.back().y + 1;
    int32_t lastRow = -1;
    for (const PixelSpan& span : spans) {
        if (span.y != lastRow)
            SetProgress(100 * span.y / end);
        lastRow = span.y;
        if (BitCount() == 24) {
            uint8_t* p = Row(span.y) + size_t(span.left) * 3;
            for (int32_t x = span.left; x < span.right; ++x, p += 3) {
                if (red)
                    noisy(p[2]);
                if (green)
                    noisy(p[1]);
                if (blue)
                    noisy(p[0]);
            }
            continue;
        }
        for (int32_t x = span.left; x < span.right; ++x) {
            RGBQUAD c = ReadPixel(x, span.y);
            if (red)
                noisy(c.rgbRed);
            if (green)
                noisy(c.rgbGreen);
            if (blue)
                noisy(c.rgbBlue);
            WritePixel(x, span.y, c, false);
        }
    }
    return true;
}
