#include "core/image/Thumbnails.h"

#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/TiffFile.h"

#include <QPainter>

#include <algorithm>

namespace {

// Black box, picture fitted (in single precision, as the sizes have always been computed) and
// centred, white frame. `bottomUp` tells that the picture's rows lie bottom-up.
QImage ComposeThumbnail(const QImage& picture, bool bottomUp, int boxWidth, int boxHeight) {
    QImage box(boxWidth, boxHeight, QImage::Format_RGB32);
    if (box.isNull()) return box;
    box.fill(Qt::black);
    const int w = picture.width(), h = picture.height();
    float scale = static_cast<float>(w) / boxWidth;
    float scaleY = static_cast<float>(h) / boxHeight;
    if (scaleY > scale) scale = scaleY;
    int drawnWidth = scale > 0 ? static_cast<int>(w / scale) : boxWidth;
    int drawnHeight = scale > 0 ? static_cast<int>(h / scale) : boxHeight;
    QRect target((boxWidth - drawnWidth) / 2, (boxHeight - drawnHeight) / 2, drawnWidth, drawnHeight);
    QPainter painter(&box);
    if (bottomUp) {
        DrawBottomUpImage(painter, target, picture, QRect(0, 0, w, h), false);
    } else {
        painter.drawImage(target, picture);
    }
    painter.setPen(Qt::white);
    painter.drawRect(0, 0, boxWidth - 1, boxHeight - 1);
    return box;
}

}  // namespace

BOOL MakeJpegThumbnail(const std::string& path, int boxWidth, int boxHeight, QImage& bitmap,
                       IMessageSink& sink) {
    if (boxWidth < 1 || boxHeight < 1) return FALSE;
    UINT w = 0, h = 0;
    RgbBuffer rows = ReadJpegThumbnailRgb(path, w, h, boxWidth, boxHeight, sink);
    if (!rows) return FALSE;
    // The decoded rows are a 24-bit bottom-up DIB's pixels: drawn straight from the buffer.
    QImage picture(rows.get(), static_cast<int>(w), static_cast<int>(h), AlignedRowLength(w),
                   QImage::Format_BGR888);
    bitmap = ComposeThumbnail(picture, true, boxWidth, boxHeight);
    return bitmap.isNull() ? FALSE : TRUE;
}

BOOL MakeTiffThumbnail(const std::string& path, int boxWidth, int boxHeight, QImage& bitmap) {
    TiffRaster raster;
    if (!ReadTiffRasterForBox(path, raster, static_cast<uint32_t>(std::max(boxWidth, 0)),
                              static_cast<uint32_t>(std::max(boxHeight, 0))))
        return FALSE;
    if (!raster.pixels || boxWidth < 1 || boxHeight < 1) return TRUE;
    // The raster's bytes are red, green, blue, alpha and its first line is the picture's
    // bottom one: drawn straight from it, the right way up.
    QImage picture(reinterpret_cast<const uchar*>(raster.pixels.get()), static_cast<int>(raster.width),
                   static_cast<int>(raster.height), static_cast<qsizetype>(raster.width) * 4,
                   QImage::Format_RGBX8888);
    bitmap = ComposeThumbnail(picture, true, boxWidth, boxHeight);
    return TRUE;
}
