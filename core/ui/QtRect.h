#pragma once
// The same rectangle as Qt and as the window code spell it: both keep right and bottom exclusive,
// Qt by width and height.

#include "platform/wintypes.h"

#include <QRect>
#include <QRegion>

inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

inline RECT ToRECT(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// The smallest rectangle holding every pixel of the region.
inline RECT BoundingRECT(const QRegion& region) { return ToRECT(region.boundingRect()); }
