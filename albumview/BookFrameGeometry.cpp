#include "albumview/BookFrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int SkinHeightForWidth(int width) {
    const double scaled = (width - kSkinEdgeBand) * 624.0 / 994.0;
    int body = static_cast<int>(std::lround(scaled));
    if (body % 2 != 0) ++body;
    // The header band and the bottom band add 77 rows to the scaled body.
    return body + 77;
}

RECT ApplyFrameSizeRule(const RECT& requested, const RECT& previous) {
    RECT r = requested;
    const int dW = requested.Width() - previous.Width();
    const int dH = requested.Height() - previous.Height();
    int width = requested.Width();
    // A mostly vertical drag leads with the height: the width follows at 4:3.
    if (dH != 0 && std::abs(dW) / 4 < std::abs(dH) / 3) width = previous.Width() + dH * 4 / 3;
    width = std::clamp(width, kFrameMinWidth, kFrameMaxWidth);
    r.right = r.left + width;
    r.bottom = r.top + SkinHeightForWidth(width);
    return r;
}
