#pragma once
// The system clipboard's picture as an editor image, and an editor image onto the clipboard.
// What another program put there is outside input: its size is checked against the editor's
// caps before any pixel is decoded.

#include <QMimeData>
#include <memory>

#include "editor/image/Raster.h"

// Null when the data holds no picture, or one beyond the caps.
std::unique_ptr<CRaster> ImageFromMimeData(const QMimeData* data);
bool MimeDataHasImage(const QMimeData* data);
// The picture, as CRaster::MakeBitmap makes it, as the clipboard takes it (a BMP and the usual
// image formats).
QMimeData* MimeDataOfBitmap(const QImage& bitmap);
