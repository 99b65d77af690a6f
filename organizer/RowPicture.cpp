/*
 * Makes one file-list row's picture and detail texts from a RowPictureJob. A folder gets the
 * skin's folder picture and its details. A file gets its details and a type picture index. Only in
 * a thumbnail mode inside a photo folder does it also get a picture of its own: a video frame
 * centred on white, or a TIFF or JPEG thumbnail. A failure leaves the picture null and sets
 * failed, so the row shows its type picture.
 */
#include "organizer/RowPicture.h"

#include "core/files/FileUtils.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"
#include "core/image/Thumbnails.h"
#include "organizer/FileItem.h"
#include "platform/VideoFrame.h"

#include <QList>
#include <QPainter>

// The indices TypePictureFor and VideoFallback answer point into this order: .jpg is 0, .mp3 2,
// .avi 4, .wmv 9.
const std::array<const char*, kTypeImageCount> kTypeImageTable = {
    ".jpg", ".wma", ".mp3", ".mid", ".avi", ".mov", ".mpg", ".wav", ".qt", ".wmv", ".asf", ".tif"};

namespace {

std::string LowerExtension(const std::string& path) {
    std::string ext = GetFileExtension(path);
    // Bytes go through unsigned char so that values above 127 never reach tolower as negatives;
    // ".JPG" then compares as ".jpg".
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The type picture of a video whose frame could not be had; -1 for none.
int VideoFallback(const std::string& ext) {
    if (ext == ".avi") return 4;
    if (ext == ".mov") return 5;
    // .mpeg shares the .mpg picture, index 6.
    if (ext == ".mpg" || ext == ".mpeg") return 6;
    if (ext == ".qt") return 8;
    if (ext == ".wmv") return 9;
    if (ext == ".asf") return 10;
    return -1;
}

void FillDetails(const RowPictureJob& job, RowPictureResult& result) {
    CFileItem item;
    // When the item cannot be initialised, hasDetails stays false and size stays -1.
    if (!item.Init(job.path, 0, job.category))
        return;
    result.details = {item.GetSizeText(),       item.GetModifiedText(),
                      item.GetCreatedText(),    item.GetPropertiesText(),
                      item.GetDescriptionText(), item.GetPageFileText(),
                      item.GetNamePart(kNameFolder)};
    result.description = item.GetDescription();
    result.modified = item.GetModifiedTime();
    // A folder's size is 0 rather than a stat size.
    result.size = job.isFolder ? 0 : FileSizeByStat(job.path);
    result.hasDetails = true;
}

}  // namespace

QSize ThumbSize(int mode) {
    switch (mode) {
    case 1: return {56, 42};
    case 2: return {80, 60};
    case 3: return {120, 90};
    default: return {16, 16};
    }
}

int TypePictureFor(const std::string& path, int category) {
    const std::string ext = LowerExtension(path);
    // Outside the two photo categories every file is shown as music: .mid 3, .mp3 2, .wav 7, and
    // anything else 1, the .wma picture.
    if (category != kCategoryOrganizerPhotos && category != kCategoryProtectorPhotos) {
        if (ext == ".mid") return 3;
        if (ext == ".mp3") return 2;
        if (ext == ".wav") return 7;
        return 1;
    }
    const int video = VideoFallback(ext);
    // In a photo folder a video type answers its own index; anything else, TIFF included, answers
    // 0.
    return video >= 0 ? video : 0;
}

RowPictureResult MakeRowPicture(const RowPictureJob& job, CSkinArchive* skin, IMessageSink& sink) {
    RowPictureResult result;
    result.path = job.path;
    result.generation = job.generation;
    result.mode = job.mode;
    const QSize size = ThumbSize(job.mode);
    if (job.isFolder) {
        // Without a skin archive a folder keeps a null picture.
        if (skin) {
            QList<QImage> pictures;
            // Only the first picture appended is kept, and only when AddFolderIcon answers zero or
            // more.
            if (AddFolderIcon(pictures, job.path, job.category, job.mode, job.organizerFolder,
                              job.protectorFolder, *skin) >= 0 &&
                !pictures.isEmpty())
                result.picture = pictures.front();
        }
        FillDetails(job, result);
        return result;
    }
    FillDetails(job, result);
    result.typeIndex = TypePictureFor(job.path, job.category);
    const bool photoFolder =
        job.category == kCategoryOrganizerPhotos || job.category == kCategoryProtectorPhotos;
    // Mode 0 and folders of other categories stop here with only the type picture.
    if (job.mode == 0 || !photoFolder)
        return result;
    const std::string ext = LowerExtension(job.path);
    if (IsVideoFile(ext, TRUE)) {
        // QuickTime files are never opened: their type picture stands for them.
        if (ext == ".mov")
            return result;
        QImage frame = platform::GrabVideoFrame(job.path, size.width(), size.height(),
                                                kVideoFrameTimeLimitMs);
        // A null frame is reported once and marks the row failed, so it falls back to its type
        // picture.
        if (frame.isNull()) {
            sink.Report("No video frame from " + job.path);
            result.failed = true;
            return result;
        }
        // The frame is scaled to fit the size keeping its shape, then centred on white: a
        // 1920x1080 frame in the 120x90 box becomes 120x67, with bands of 11 pixels above and
        // below.
        QImage boxed(size, QImage::Format_RGB32);
        boxed.fill(Qt::white);
        const QImage fitted = frame.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        {
            QPainter painter(&boxed);
            painter.drawImage((size.width() - fitted.width()) / 2,
                              (size.height() - fitted.height()) / 2, fitted);
        }
        result.picture = boxed;
        return result;
    }
    QImage thumbnail;
    const BOOL made = IsTiffExt(ext)
                          ? MakeTiffThumbnail(job.path, size.width(), size.height(), thumbnail)
                          : MakeJpegThumbnail(job.path, size.width(), size.height(), thumbnail, sink);
    if (!made || thumbnail.isNull()) {
        // Only a TIFF failure is reported here; the JPEG maker is handed the sink itself.
        if (IsTiffExt(ext))
            sink.Report("No thumbnail from " + job.path);
        result.failed = true;
        return result;
    }
    result.picture = thumbnail;
    return result;
}
