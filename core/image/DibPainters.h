#pragma once
// Putting a packed DIB or a bitmap onto a surface at a point, 1:1.

#include "core/image/PackedDib.h"

class QImage;
class QPainter;

// The whole DIB with its top left corner at (x, y); nothing for a null DIB.
void DrawDibAt(QPainter& painter, const PackedDib& dib, int x, int y);
// The part of the DIB from (x, y) to its bottom right corner, where it would lie if the whole
// DIB were drawn at (0, 0); nothing for a null DIB.
void DrawDibPart(QPainter& painter, const PackedDib& dib, int x, int y);
// The whole bitmap at (0, 0).
void DrawBitmap(QPainter& painter, const QImage& bitmap);
