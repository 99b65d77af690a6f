#pragma once
// Packed DIBs on screen and off: showing one through a QImage, drawing it with a QPainter (our
// device context), building one from a QImage (our GDI bitmap) or from a rectangle of a drawn
// surface, and its colour table.
//
// Linux displays are never palette based, so the palette arguments of the Windows calls have no
// counterpart here: colours are always taken as RGB values.

#include "core/image/PackedDib.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>

class QPainter;

// A QImage over the DIB's own rows, without a copy: row 0 of the image is the DIB's bottom row,
// so the picture appears upside down. Null when no QImage format has the DIB's layout (4 bits,
// core header, compressed rows). The image is read-only and valid while the DIB lives unchanged.
QImage DibRowsAsImage(const PackedDib& dib);

// The DIB as an upright QImage of its own (a copy); null for an invalid DIB.
QImage DibToImage(const PackedDib& dib);

// Draws the source rectangle of the DIB (picture coordinates, top-down) into the destination
// rectangle: 1:1 when both have one size, else stretched, smoothly when `halftone` is set.
// Draws straight from the DIB's rows where a QImage can wrap them. Answers the number of lines
// drawn, 0 for a null DIB.
int DrawDib(QPainter& painter, const QRect& destination, const PackedDib& dib, const QRect& source,
            bool halftone);

// Draws rows held bottom-up in `rows` (a QImage over a DIB's or a thumbnail's pixel rows, so
// upside down) the right way up: `source` is in picture coordinates (top-down).
void DrawBottomUpImage(QPainter& painter, const QRect& destination, const QImage& rows,
                       const QRect& source, bool smooth);

// The DIB's colour table as QRgb values; empty for a DIB without one.
QList<QRgb> MakeDibPalette(const PackedDib& dib);

// A new packed DIB of the picture at 24 or 32 bits a pixel (BI_RGB only; BI_BITFIELDS and other
// depths answer null, as does a null picture or short memory).
PackedDib BitmapToDib(const QImage& bitmap, DWORD compression, WORD bitCount);

// A new 24-bit packed DIB of the rectangle (left, top) to (right, bottom) of a drawn surface;
// parts outside the surface come out black.
PackedDib CaptureDcToDib(const QImage& surface, int left, int top, int right, int bottom);
