/*
 * Puts a packed DIB or a QImage on a painter 1:1; the DIB forms go through DrawDib with smoothing
 * off.
 */
#include "core/image/DibPainters.h"

#include "core/image/DibHelpers.h"

#include <QPainter>

void DrawDibAt(QPainter& painter, const PackedDib& dib, int x, int y) {
    if (!IsDibValid(dib)) return;
    QRect whole(0, 0, GetDibWidth(dib), GetDibHeight(dib));
    DrawDib(painter, whole.translated(x, y), dib, whole, false);
}

void DrawDibPart(QPainter& painter, const PackedDib& dib, int x, int y) {
    if (!IsDibValid(dib)) return;
    // Source and destination are one rectangle; x at or past the width, or y at or past the
    // height, leaves it empty.
    QRect part(QPoint(x, y), QPoint(GetDibWidth(dib) - 1, GetDibHeight(dib) - 1));
    if (part.isEmpty()) return;
    DrawDib(painter, part, dib, part, false);
}

void DrawBitmap(QPainter& painter, const QImage& bitmap) { painter.drawImage(QPoint(0, 0), bitmap); }
