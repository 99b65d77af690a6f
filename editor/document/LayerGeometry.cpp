/*
 * Fits a w:h shape into a rectangle, centred or held at one corner, at the smaller of the two axis
 * ratios, and scales regions through the raster helper.
 */
#include "editor/document/LayerGeometry.h"

#include "editor/image/Raster.h"

namespace {

float FitScale(const RECT& rect, int32_t w, int32_t h) {
    const float sx = float(rect.right - rect.left) / float(w);
    const float sy = float(rect.bottom - rect.top) / float(h);
    // The smaller ratio, so both sides fit; a rectangle with no width or height gives 0.
    return sx < sy ? sx : sy;
}

// Products of the single-precision scale are taken in double before truncation: in float,
// 2000 x 0.364 would round up to 728 where a page expects 727.
int32_t Scaled(int32_t length, float scale) {
    return static_cast<int32_t>(double(length) * double(scale));
}

}  // namespace

RECT FitRectKeepAspect(const RECT* rect, int32_t w, int32_t h) {
    if (!rect || w <= 0 || h <= 0)
        return RECT{};
    const float s = FitScale(*rect, w, h);
    const int32_t width = Scaled(w, s), height = Scaled(h, s);
    // Example: rect (0, 0, 400, 300) with 800 x 400 gives scale 0.5 and size 400 x 200; the 100
    // spare rows put top at 50, so (0, 50, 400, 250).
    const int32_t left = rect->left + (rect->right - rect->left - width) / 2;
    const int32_t top = rect->top + (rect->bottom - rect->top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void AnchorRectKeepAspect(RECT& rect, int32_t w, int32_t h, int corner) {
    if (w <= 0 || h <= 0 || corner < kKeepBottomRight || corner > kKeepTopRight)
        return;
    const double s = FitScale(rect, w, h);
    const int32_t movedLeft = static_cast<int32_t>(rect.right - w * s);
    const int32_t movedTop = static_cast<int32_t>(rect.bottom - h * s);
    const int32_t movedRight = static_cast<int32_t>(rect.left + w * s);
    const int32_t movedBottom = static_cast<int32_t>(rect.top + h * s);
    // Each case moves the two edges away from the held corner. Example: (0, 0, 100, 100) with 200
    // x 100 kept at bottom right: scale 0.5, left = 100 - 100 = 0, top = 100 - 50 = 50.
    switch (corner) {
        case kKeepBottomRight:
            rect.left = movedLeft;
            rect.top = movedTop;
            break;
        case kKeepBottomLeft:
            rect.right = movedRight;
            rect.top = movedTop;
            break;
        case kKeepTopLeft:
            rect.right = movedRight;
            rect.bottom = movedBottom;
            break;
        // Only kKeepTopRight reaches here, since the range check returned for any other code.
        default:
            rect.left = movedLeft;
            rect.bottom = movedBottom;
            break;
    }
}

void ScaleRegion(QRegion* region, float fx, float fy) {
    if (region && !region->isEmpty())
        CRaster::StretchRegion(region, fx, fy);
}
