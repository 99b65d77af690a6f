#include "core/image/PictureConversion.h"
#include "platform/RegularFile.h"
#include "platform/ReplacementFile.h"

#include "core/files/FileUtils.h"
#include "core/files/MessageSink.h"
#include "core/files/ReadOnlyTargets.h"
#include "core/files/ResString.h"
#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/PackedDibFile.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// The picture as a QImage over the RGB buffer (no copy); valid while the buffer lives.
QImage WrapRgb(const RgbBuffer& rgb, UINT width, UINT height) {
    return QImage(rgb.get(), static_cast<int>(width), static_cast<int>(height),
                  static_cast<qsizetype>(width) * 3, QImage::Format_RGB888);
}

BOOL WriteImageAsJpeg(const std::string& path, const QImage& image, int quality, IMessageSink& sink) {
    QImage rgbImage = image.convertToFormat(QImage::Format_RGB888);
    if (rgbImage.isNull()) return FALSE;
    RgbBuffer rgb = StripRowPadding(rgbImage.constBits(), rgbImage.width(),
                                    static_cast<UINT>(rgbImage.bytesPerLine()), rgbImage.height());
    if (!rgb) return FALSE;
    return WriteRgbToJpeg(path, rgb.get(), rgbImage.width(), rgbImage.height(), TRUE, quality, sink);
}

// The file itself under a name nobody has yet, both named by their own bytes. Its copies are
// the scratch of an output's run, made again by a new run: they skip the wait for the disk.
bool CopyToFreeName(const std::string& source, const std::string& destination) {
    QFile in;
    if (!platform::OpenRegularFile(in, source)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return false;
    platform::ReplacementFile out(destination,
                                  {.durable = false, .hiddenPrefix = platform::kCopyHiddenPrefix, .unnamed = true});
    return out.Create() && out.Write(bytes.constData(), static_cast<size_t>(bytes.size())) &&
           out.CommitWithoutReplacing(destination) == 0;
}

}  // namespace

PackedDib LoadBmpFile(const std::string& path, IMessageSink& sink) {
    QFile file;
    if (!platform::OpenRegularFile(file, path)) return {};
    PackedDib dib = ReadDibFile(file);
    if (!dib) sink.Report(UiString(61965, "Insufficient Memory! The bmp image cannot be loaded!"));
    return dib;
}

PackedDib ReadJpegToDib(const std::string& path, IMessageSink& sink) {
    return ReadJpegToDibCovering(path, 0, 0, sink);
}

PackedDib ReadJpegToDibCovering(const std::string& path, UINT minWidth, UINT minHeight, IMessageSink& sink) {
    if (FileAttrKind(path) != 0) return {};
    UINT width = 0, height = 0;
    RgbBuffer rgb = ReadJpegToRgbCovering(path, width, height, minWidth, minHeight, sink);
    if (!rgb) return {};
    PackedDib dib = CreateDib(static_cast<LONG>(width), static_cast<LONG>(height), 24);
    if (!dib) return dib;
    const DWORD rowLength = GetDibRowLength(dib);
    uint8_t* bits = GetDibBits(dib);
    for (UINT line = 0; line < height; ++line) {
        const uint8_t* source = rgb.get() + uint64_t{line} * width * 3;
        uint8_t* target = bits + uint64_t{height - 1 - line} * rowLength;
        for (UINT x = 0; x < width; ++x) {
            target[x * 3 + 0] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3 + 0];
        }
    }
    return dib;
}

BOOL ConvertToJpeg(const std::string& source, const std::string& destination, int width, int height,
                   BOOL fit, int quality, IMessageSink& sink) {
    if (FileAttrKind(source) != 0 || width < 1 || height < 1) return FALSE;
    UINT w = 0, h = 0;
    if (!ReadJpegSize(source, w, h, sink)) return FALSE;
    int newWidth = width, newHeight = height;
    const bool fits = fit && static_cast<UINT>(width) >= w && static_cast<UINT>(height) >= h;
    if (fit && !fits) {
        double s = std::max(static_cast<double>(w) / width, static_cast<double>(h) / height);
        newWidth = static_cast<int>(w / s);
        newHeight = static_cast<int>(h / s);
        if (newWidth < 1 || newHeight < 1) return FALSE;
    }
    // A camera photo bound for a page a few times smaller is decoded already reduced, never
    // smaller than the page, so the smoothing below still has every detail the page can show.
    // A picture that fits is decoded whole: only a picture that decodes is copied.
    UINT decodedWidth = 0, decodedHeight = 0;
    RgbBuffer rgb = fits ? ReadJpegToRgb(source, decodedWidth, decodedHeight, sink)
                         : ReadJpegToRgbCovering(source, decodedWidth, decodedHeight, static_cast<UINT>(newWidth),
                                                 static_cast<UINT>(newHeight), sink);
    if (!rgb) return FALSE;
    if (fits) {
        // Already small enough: the file itself, page files keeping their "X9K".
        rgb.reset();
        return CopyToFreeName(source, destination) ? TRUE : FALSE;
    }
    // Area-averaging reduction, as the halftone stretch it stands for. At the picture's own size
    // scaled() answers a shallow copy over the decoded buffer, so that buffer lives until the
    // file is written.
    const QImage scaled = WrapRgb(rgb, decodedWidth, decodedHeight)
                              .scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!MayWriteOutput(destination, sink)) return FALSE;
    const BOOL written = WriteImageAsJpeg(destination, scaled, quality, sink);
    rgb.reset();
    if (written) return TRUE;
    sink.Report(UiString(61966, "Write Error"));
    return FALSE;
}

BOOL ResizeBmpFile(const std::string& source, const std::string& destination, int width, int height,
                   BOOL halftone, IMessageSink& sink) {
    if (FileAttrKind(source) != 0 || width < 1 || height < 1) return FALSE;
    PackedDib dib = LoadBmpFile(source, sink);
    if (!dib) return FALSE;
    QImage scaled = DibToImage(dib).scaled(width, height, Qt::IgnoreAspectRatio,
                                           halftone ? Qt::SmoothTransformation : Qt::FastTransformation);
    dib.Reset();
    PackedDib resized = BitmapToDib(scaled, BI_RGB, 24);
    if (!MayWriteOutput(destination, sink)) return FALSE;
    return resized && SaveDibToPath(resized, destination) ? TRUE : FALSE;
}

BOOL SaveDibAsJpeg(const std::string& path, PackedDib dib, IMessageSink& sink) {
    UINT width = 0, height = 0;
    RgbBuffer rgb = DibToRgb(dib, width, height);
    dib.Reset();
    if (!rgb) return FALSE;
    if (!MayWriteOutput(path, sink)) return FALSE;
    if (WriteRgbToJpeg(path, rgb.get(), width, height, TRUE, 100, sink)) return TRUE;
    sink.Report(UiString(61966, "Write Error"));
    return FALSE;
}

std::vector<RgbBuffer> AllocRowTable(UINT rows, UINT length) {
    std::vector<RgbBuffer> table;
    table.reserve(rows);
    for (UINT i = 0; i < rows; ++i) {
        RgbBuffer row = AllocateImageBuffer(length);
        if (!row) return {};
        std::memset(row.get(), 0, length);
        table.push_back(std::move(row));
    }
    return table;
}
