#include "editor/app/PreviewDecoder.h"

#include <sys/stat.h>

#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "editor/document/PictureBudget.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"

namespace {

bool IsRegular(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

QImage Fitted(const QImage& image, QSize box) {
    if (image.isNull() || (image.width() <= box.width() && image.height() <= box.height()))
        return image;
    const double r = std::min(double(box.width()) / image.width(), double(box.height()) / image.height());
    return image.scaled(int(image.width() * r + 0.5), int(image.height() * r + 0.5),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage DecodePreview(const std::string& path, QSize box) {
    if (!IsRegular(path) || box.isEmpty())
        return {};
    const std::string extension = CQivImagerDoc::GetLowerExtension(path);
    if (extension == "jpg" || extension == "jpeg" || extension == "x9k") {
        CSilentSink sink;
        UINT width = 0, height = 0;
        RgbBuffer rgb = ReadJpegToRgbScaled(path, width, height, UINT(box.width()),
                                            UINT(box.height()), sink);
        if (rgb && width > 0 && height > 0) {
            const QImage view(rgb.get(), int(width), int(height), int(width * 3),
                              QImage::Format_RGB888);
            return Fitted(view, box).copy();
        }
    }
    // The other formats are decoded whole: a picture the editor would refuse is not shown.
    std::string refused;
    const std::unique_ptr<CRaster> image = LoadPictureForEditing(path, kImageUnknown, refused);
    if (!image)
        return {};
    return Fitted(image->MakeBitmap(), box);
}
