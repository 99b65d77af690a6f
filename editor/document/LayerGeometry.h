#pragma once
// Rectangle and region arithmetic shared by the editor's document and view: fitting a photo into
// a rectangle with its aspect kept, resizing by a corner handle, scaling a region.

#include <QRegion>
#include <cstdint>

#include "platform/wintypes.h"

// The largest rectangle of w:h inside `rect`, centred in it; (0, 0, 0, 0) without a rectangle.
// The scale is kept in single precision, so fitted sizes match those of stored pages.
RECT FitRectKeepAspect(const RECT* rect, int32_t w, int32_t h);

// Corners a handle may hold still while the opposite one moves.
enum AnchorCorner : int {
    kKeepBottomRight = 0,
    kKeepBottomLeft = 1,
    kKeepTopLeft = 2,
    kKeepTopRight = 3,
};

// Gives `rect` the aspect w:h at the fitting scale, keeping the corner `corner`; any other code
// leaves it unchanged.
void AnchorRectKeepAspect(RECT& rect, int32_t w, int32_t h, int corner);

// Scales the region in place; no region: nothing happens.
void ScaleRegion(QRegion* region, float fx, float fy);
