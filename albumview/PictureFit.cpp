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

// The scale of a picture that fills the rectangle: the larger side ratio, shrinking or growing.
double FillFactor(const RECT& rect, UINT width, UINT height) {
    const double rectWidth = static_cast<double>(rect.right) - rect.left;
    const double rectHeight = static_cast<double>(rect.bottom) - rect.top;
    const double sx = rectWidth > 0 ? width / rectWidth : 1.0;
    const double sy = rectHeight > 0 ? height / rectHeight : 1.0;
    const double s = sx > sy ? sx : sy;
    // A picture without pixels keeps its (empty) size instead of dividing by nothing.
    return s > 0 ? s : 1.0;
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

namespace {

RECT CentredAt(const RECT& rect, UINT width, UINT height, double s) {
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

}  // namespace

RECT FitPictureCentred(const RECT& rect, UINT width, UINT height) {
    return CentredAt(rect, width, height, ShrinkFactor(rect, width, height));
}

RECT FitPictureFilling(const RECT& rect, UINT width, UINT height) {
    return CentredAt(rect, width, height, FillFactor(rect, width, height));
}

RECT FitPictureAtCorner(const RECT& rect, UINT width, UINT height) {
    const double s = ShrinkFactor(rect, width, height);
    return RECT{rect.left, rect.top, Trunc(rect.left + width / s), Trunc(rect.top + height / s)};
}
