#include "create/VideoFrames.h"

#include <QImage>
#include <cstring>

#include "core/files/FileUtils.h"
#include "core/image/DibHelpers.h"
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

}  // namespace

bool PrepareVideoFrame(const VideoFrameSource& source, uint8_t* rgb, int width, int height,
                       IMessageSink& sink) {
    std::string made;
    const std::string picture = FramePicture(source, made, sink);
    PackedDib dib = picture.empty() ? PackedDib{} : ReadPictureToDib(picture, sink);
    if (!made.empty())
        RemoveFileNormal(made);
    if (!dib)
        return false;
    // scaled() and convertToFormat() may share the source's pixels; the frame copies its rows
    // out while `dib` still lives.
    const QImage frame = DibToImage(dib)
                             .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    if (frame.width() != width || frame.height() != height)
        return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(rgb + static_cast<size_t>(row) * width * 3, frame.constScanLine(row),
                    static_cast<size_t>(width) * 3);
    return true;
}
