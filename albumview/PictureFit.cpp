#include "albumview/PictureFit.h"

#include <cmath>
#include <limits>

namespace {

// The reduction factor: the larger of the two side ratios, 1 for a side that already fits or a
// rectangle side of no length.
double ShrinkFactor(const RECT& rect, UINT width, UINT height) {
    const double rectWidth = static_cast<double>(rect.right) - rect.left;
    const double rectHeight = static_cast<double>(rect.bottom) - rect.top;
    const double sx = (width > rectWidth && rectWidth > 0) ? width / rectWidth : 1.0;
    const double sy = (height > rectHeight && rectHeight > 0) ? height / rectHeight : 1.0;
    return sx > sy ? sx : sy;
}

// Cuts toward zero; a picture header may claim sizes that do not fit a coordinate, so the
// result is held to the coordinate range.
LONG Trunc(double value) {
    constexpr double low = std::numeric_limits<LONG>::min();
    constexpr double high = std::numeric_limits<LONG>::max();
    if (value <= low) return std::numeric_limits<LONG>::min();
    if (value >= high) return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(std::trunc(value));
}

}  // namespace

RECT FitPictureCentred(const RECT& rect, UINT width, UINT height) {
    const double s = ShrinkFactor(rect, width, height);
    const double drawnWidth = width / s;
    const double drawnHeight = height / s;
    const double rectWidth = static_cast<double>(rect.right) - rect.left;
    const double rectHeight = static_cast<double>(rect.bottom) - rect.top;
    RECT fitted;
    fitted.left = Trunc(rect.left + std::trunc((rectWidth - drawnWidth) * 0.5));
    fitted.right = Trunc(fitted.left + drawnWidth);
    fitted.top = Trunc(rect.top + std::trunc((rectHeight - drawnHeight) * 0.5));
    // The bottom edge is rounded, the right edge cut: page layouts were made this way.
    fitted.bottom = Trunc(fitted.top + drawnHeight + 0.5);
    return fitted;
}

RECT FitPictureAtCorner(const RECT& rect, UINT width, UINT height) {
    const double s = ShrinkFactor(rect, width, height);
    return RECT{rect.left, rect.top, Trunc(rect.left + width / s), Trunc(rect.top + height / s)};
}
