#include "create/VideoFrames.h"

#include <QImage>
#include <algorithm>
#include <cstring>

#include "core/files/FileUtils.h"
#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/PageImages.h"
#include "create/AlbumPageImage.h"
#include "platform/Paths.h"

namespace {

bool IsPageFileName(const std::string& path) {
    return path.size() > 4 && (path.compare(path.size() - 4, 4, ".x9k") == 0 ||
                               path.compare(path.size() - 4, 4, ".X9K") == 0);
}

// The file the frame is drawn from: the picture, or its page image made in the run folder.
// `made` names a page image to delete afterwards.
std::string FramePicture(const VideoFrameSource& source, std::string& made, IMessageSink& sink) {
    // The album's own cover and back pages are shown whole; a photo shown as a page comes from
    // its page file (cut at the binding) or is composed on the model.
    if (IsPageFileName(source.picture) || !source.albumPages)
        return source.picture;
    const std::string pageFile = ExistingPageFile(source.picture);
    const std::optional<std::string> page = platform::MakeUniqueTempFile(source.runFolder, "qivframe", ".jpg");
    if (!page)
        return {};
    made = *page;
    if (!MakePageImage(source.picture, pageFile, source.pageModel, *page, sink))
        return {};
    return *page;
}

// The picture decoded no larger than the frame needs: a camera's JPEG is many times the frame,
// and the library's DCT scaling (1/2, 1/4, 1/8) skips most of the decoding while both sides
// stay at least the frame's, so the smooth scaling after it still has every row and column to
// draw from. A TIFF is reduced as its rows are read.
QImage DecodeForFrame(const std::string& picture, int width, int height, IMessageSink& sink) {
    UINT pictureWidth = 0, pictureHeight = 0;
    if (ReadJpegSize(picture, pictureWidth, pictureHeight, sink)) {
        // The frame ignores the picture's proportions: the side with the least to spare sets
        // the reduction.
        const UINT ratio = std::min(pictureWidth / static_cast<UINT>(width),
                                    pictureHeight / static_cast<UINT>(height));
        UINT decodedWidth = 0, decodedHeight = 0;
        RgbBuffer rgb = ReadJpegToRgbScaled(picture, decodedWidth, decodedHeight,
                                            ratio >= 2 ? pictureWidth / ratio : 0,
                                            ratio >= 2 ? pictureHeight / ratio : 0, sink);
        if (!rgb)
            return {};
        return QImage(rgb.get(), static_cast<int>(decodedWidth), static_cast<int>(decodedHeight),
                      static_cast<qsizetype>(decodedWidth) * 3, QImage::Format_RGB888)
            .copy();
    }
    const PackedDib dib = ReadPictureToDibForBox(picture, width, height, sink);
    return dib ? DibToImage(dib).copy() : QImage();
}

}  // namespace

bool PrepareVideoFrame(const VideoFrameSource& source, uint8_t* rgb, int width, int height,
                       IMessageSink& sink) {
    std::string made;
    const std::string picture = FramePicture(source, made, sink);
    const QImage decoded = picture.empty() ? QImage() : DecodeForFrame(picture, width, height, sink);
    if (!made.empty())
        RemoveFileNormal(made);
    if (decoded.isNull())
        return false;
    const QImage frame = decoded.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    if (frame.width() != width || frame.height() != height)
        return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(rgb + static_cast<size_t>(row) * width * 3, frame.constScanLine(row),
                    static_cast<size_t>(width) * 3);
    return true;
}
