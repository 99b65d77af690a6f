/*
 * Turns a file path into a small QImage for the open dialog, or into an empty image with a reason.
 * Both overloads end in the one that takes a reason; the shorter one throws it away. The path is
 * checked with stat first. Files with JPEG-like extensions get a size check and a reduced decode.
 * Every other file, and any JPEG whose reduced decode gives nothing, goes to the editor's full
 * loader. Fitted then shrinks the result to the box and never enlarges it.
 */
#include "editor/app/PreviewDecoder.h"

#include <sys/stat.h>

#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "editor/document/PictureBudget.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"

namespace {

// One ratio, the smaller of the two, keeps the proportions. A 400 x 200 image in a 100 x 100 box
// gives r = 0.25 and comes out 100 x 50. An image already inside the box is returned untouched.
QImage Fitted(const QImage& image, QSize box) {
    if (image.isNull() || (image.width() <= box.width() && image.height() <= box.height()))
        return image;
    const double r = std::min(double(box.width()) / image.width(), double(box.height()) / image.height());
    return image.scaled(int(image.width() * r + 0.5), int(image.height() * r + 0.5),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage DecodePreview(const std::string& path, QSize box) {
    std::string reason;
    return DecodePreview(path, box, reason);
}

QImage DecodePreview(const std::string& path, QSize box, std::string& reason) {
    reason.clear();
    struct stat info {};
    // A missing path, a folder or an empty box gives no picture and leaves the reason empty.
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode) || box.isEmpty())
        return {};
    if (!S_ISREG(info.st_mode)) {
        reason = ImagerString(IDS_NOT_A_FILE);
        return {};
    }
    const std::string extension = CQivImagerDoc::GetLowerExtension(path);
    if (extension == "jpg" || extension == "jpeg" || extension == "x9k") {
        CSilentSink sink;
        UINT width = 0, height = 0;
        // When the header's size can be read and the editor's budget refuses it, the refusal
        // becomes the reason. An unreadable header leaves the decision to the decode below.
        if (ReadJpegSize(path, width, height, sink)) {
            reason = RefusalOfSize(width, height);
            if (!reason.empty())
                return {};
        }
        RgbBuffer rgb = ReadJpegToRgbScaled(path, width, height, UINT(box.width()),
                                            UINT(box.height()), sink);
        if (rgb && width > 0 && height > 0) {
            const QImage view(rgb.get(), int(width), int(height), int(width * 3),
                              QImage::Format_RGB888);
            // The QImage only wraps the bytes in rgb, which are freed when this returns. Fitted
            // hands back that same wrapper when no scaling is needed, so the copy is required.
            return Fitted(view, box).copy();
        }
    }
    // The other formats are decoded whole: a picture the editor would refuse is not shown.
    const std::unique_ptr<CRaster> image = LoadPictureForEditing(path, kImageUnknown, reason);
    if (!image)
        return {};
    return Fitted(image->MakeBitmap(), box);
}
