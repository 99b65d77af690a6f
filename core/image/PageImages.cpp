/*
 * Builds page images and wallpaper bitmaps from photo files. Compose paints the background, then
 * the photo scaled into the rectangle FitPhotoIntoPageArea gives, on a black surface. Crop cuts
 * off the left columns and paints an edge line. SaveImageAsJpeg turns the result into a 24-bit DIB
 * and writes it. Photos are read through libtiff for TIFF paths and through the JPEG reader
 * otherwise. A wallpaper goes from DIB to optional grey to a BMP file.
 */
#include "core/image/PageImages.h"

#include "core/files/PathUtils.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/image/DibHelpers.h"
#include "core/image/DibPainters.h"
#include "core/image/PackedDibFile.h"
#include "core/image/PictureConversion.h"
#include "core/image/TiffFile.h"

#include <QPainter>

namespace {

// The background with the photo in its photo area; null when the background cannot be loaded.
QImage Compose(const PackedDib& background, const PackedDib& photo) {
    QImage surface(GetDibWidth(background), GetDibHeight(background), QImage::Format_RGB32);
    if (surface.isNull()) return surface;
    // Black shows wherever the background bitmap does not reach.
    surface.fill(Qt::black);
    QPainter painter(&surface);
    DrawDibAt(painter, background, 0, 0);
    // The scale below ignores aspect ratio because this rectangle already keeps the photo's
    // proportions.
    QRect target = FitPhotoIntoPageArea(GetDibWidth(photo), GetDibHeight(photo));
    // Area-averaged reduction: the halftone stretch the page images have always had.
    painter.drawImage(target.topLeft(), DibToImage(photo).scaled(target.size(), Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation));
    return surface;
}

QImage Crop(const QImage& composed) {
    // A picture no wider than the cut columns gives a null image, which SaveImageAsJpeg turns into
    // FALSE.
    if (composed.width() <= kPageCropColumns) return {};
    // Example: a picture 1000 pixels wide becomes 910 wide, starting at its column 90.
    QImage page = composed.copy(kPageCropColumns, 0, composed.width() - kPageCropColumns, composed.height());
    QPainter painter(&page);
    painter.fillRect(0, 0, 1, page.height(), QColor::fromRgb(kPageEdgeColor));
    return page;
}

BOOL SaveImageAsJpeg(const std::string& path, const QImage& image, IMessageSink& sink) {
    if (image.isNull()) return FALSE;
    return SaveDibAsJpeg(path, BitmapToDib(image, BI_RGB, 24), sink);
}

}  // namespace

PackedDib ReadPictureToDib(const std::string& path, IMessageSink& sink) {
    return ReadPictureToDibForBox(path, 0, 0, sink);
}

PackedDib ReadPictureToDibForBox(const std::string& path, UINT boxWidth, UINT boxHeight, IMessageSink& sink) {
    if (!IsTiffPath(path)) return ReadJpegToDibCovering(path, boxWidth, boxHeight, sink);
    TiffRaster raster;
    if (!ReadTiffRasterForBox(path, raster, boxWidth, boxHeight) || !raster.pixels) return {};
    // The raster's bytes are red, green, blue, alpha, bottom line first: the DIB's own order.
    QImage rows(reinterpret_cast<const uchar*>(raster.pixels.get()), static_cast<int>(raster.width),
                static_cast<int>(raster.height), static_cast<qsizetype>(raster.width) * 4,
                QImage::Format_RGBX8888);
    // The QImage above only wraps the raster's memory; mirrored(false, true) flips it top to
    // bottom into a new image while raster is still alive, and that copy becomes the 24-bit DIB.
    return BitmapToDib(rows.mirrored(false, true), BI_RGB, 24);
}

QRect FitPhotoIntoPageArea(int width, int height) {
    // The factors are the doubles nearest 1/728 and 1/546, kept as they always were so page
    // images come out pixel for pixel the same.
    double sx = width >= 729 ? width * 0.0013736263736263737 : 1;
    double sy = height > 546 ? height * 0.0018315018315018315 : 1;
    double s = sx > sy ? sx : sy;
    int drawnWidth = static_cast<int>(width / s);
    int drawnHeight = static_cast<int>(height / s);
    // Example: 1456 × 546 gives s = 2 and 728 × 273, drawn at left 170 and top 39 + (546 − 273) /
    // 2 = 175.
    int left = 170 + (drawnWidth < 729 ? (728 - drawnWidth) / 2 : 0);
    int top = 39 + (drawnHeight < 547 ? (546 - drawnHeight) / 2 : 0);
    return QRect(left, top, drawnWidth, drawnHeight);
}

BOOL ComposePageImage(const std::string& output, const std::string& photo, const std::string& background,
                      IMessageSink& sink) {
    PackedDib backgroundDib = LoadBmpFile(background, sink);
    if (!backgroundDib) return FALSE;
    // This path reads JPEG or page files only; RenderPageJpeg also accepts TIFF and crops the
    // result.
    PackedDib photoDib = ReadJpegToDibCovering(photo, kPagePhotoArea.width(), kPagePhotoArea.height(), sink);
    if (!photoDib) return FALSE;
    return SaveImageAsJpeg(output, Compose(backgroundDib, photoDib), sink);
}

BOOL CropPageImage(const std::string& source, const std::string& destination, IMessageSink& sink) {
    PackedDib composed = ReadJpegToDib(source, sink);
    if (!composed) return FALSE;
    return SaveImageAsJpeg(destination, Crop(DibToImage(composed)), sink);
}

BOOL RenderPageJpeg(const std::string& background, const std::string& photo, const std::string& output,
                    IMessageSink& sink) {
    // Composed and cut in memory: no temporary copies to clean up and one JPEG encoding less.
    PackedDib backgroundDib = LoadBmpFile(background, sink);
    if (!backgroundDib) return FALSE;
    PackedDib photoDib = ReadPictureToDibForBox(photo, kPagePhotoArea.width(), kPagePhotoArea.height(), sink);
    if (!photoDib) return FALSE;
    return SaveImageAsJpeg(output, Crop(Compose(backgroundDib, photoDib)), sink);
}

BOOL MakeWallpaperBmp(const std::string& source, const std::string& destination, BOOL grey,
                      IMessageSink& sink) {
    PackedDib dib = ReadPictureToDib(source, sink);
    if (!dib) return FALSE;
    // Greying comes before the output check, which only decides whether the file is written.
    if (grey) ConvertDibToGrey(dib);
    if (!MayWriteOutput(destination, sink)) return FALSE;
    return SaveDibToPath(dib, destination) ? TRUE : FALSE;
}

void ConvertDibToGrey(PackedDib& dib) {
    // Only 24-bit BI_RGB DIBs are changed; any other DIB is left as it is.
    if (!IsDibValid(dib) || GetDibBitCount(dib) != 24 || GetDibCompression(dib) != BI_RGB) return;
    const LONG width = GetDibWidth(dib), height = GetDibHeight(dib);
    const DWORD rowLength = GetDibRowLength(dib);
    uint8_t* bits = GetDibBits(dib);
    for (LONG line = 0; line < height; ++line) {
        // Rows are stepped by the row length, so any padding at a row's end is skipped.
        uint8_t* p = bits + static_cast<size_t>(line) * rowLength;
        for (LONG x = 0; x < width; ++x, p += 3) {
            // Bytes are blue, green, red: pure red (255 in p[2]) gives 30 × 255 / 100 = 76.
            uint8_t g = static_cast<uint8_t>((30 * p[2] + 59 * p[1] + 11 * p[0]) / 100);
            p[0] = p[1] = p[2] = g;
        }
    }
}
