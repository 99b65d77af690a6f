#pragma once
// Window shapes from skin bitmaps: every picture line contributes one rectangle, from its first
// to its last pixel that is not the transparent colour (transparent pixels between them stay
// inside). Colours are 0xRRGGBB. Any depth is accepted; the skins are 24-bit.

#include "core/image/PackedDib.h"

#include <QRegion>

// The shape of the whole bitmap; an empty region for a null DIB.
QRegion CreateRegionFromDib(const PackedDib& dib, uint32_t transparent);

// As CreateRegionFromDib, leaving out the top `top` lines unless `keepAll` is set; in the
// `band` − 1 lines below them, a run of `second` that follows the leading transparent pixels at
// the left edge, or precedes the trailing ones at the right edge, counts as transparent too.
QRegion CreateRegionFromDibEx(const PackedDib& dib, int top, uint32_t transparent, int band,
                              uint32_t second, bool keepAll);
