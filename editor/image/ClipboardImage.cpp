/*
 * Turns clipboard data into a CRaster by trying each image/ format in turn and keeping the first
 * that decodes to a non-empty image. BMP data is read as a packed DIB after its 14-byte file
 * header; other formats go through QImageReader, but only once their reported size passes the
 * caps. MimeDataOfBitmap wraps a QImage in a new QMimeData.
 */
#include "editor/image/ClipboardImage.h"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>

namespace {

constexpr qsizetype kBmpFileHeader = 14;

// QImageReader reports an invalid size when it cannot tell the size without decoding; such data
// fails here and is skipped.
bool WithinCaps(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxRasterSide &&
           size.height() <= kMaxRasterSide &&
           uint64_t(size.width()) * uint64_t(size.height()) * 4 <= kMaxRasterBytes;
}

}  // namespace

bool MimeDataHasImage(const QMimeData* data) {
    if (!data)
        return false;
    // One look at the formats: on X11 each question about another program's clipboard is a
    // round trip to the display server.
    const QStringList formats = data->formats();
    return std::any_of(formats.begin(), formats.end(), [](const QString& format) {
        return format.startsWith("image/") || format == "application/x-qt-image";
    });
}

std::unique_ptr<CRaster> ImageFromMimeData(const QMimeData* data) {
    if (!data)
        return nullptr;
    for (const QString& format : data->formats()) {
        if (!format.startsWith("image/"))
            continue;
        const QByteArray bytes = data->data(format);
        if (bytes.isEmpty())
            continue;
        // The data must be longer than the file header, so at least one byte of DIB follows it.
        if ((format == "image/bmp" || format == "image/x-bmp") && bytes.size() > kBmpFileHeader &&
            bytes.startsWith("BM")) {
            // The packed bitmap after the file header, read within its own length.
            auto image = std::make_unique<CRaster>();
            if (image->CreateFromGlobal(reinterpret_cast<const uint8_t*>(bytes.constData()) + kBmpFileHeader,
                                        size_t(bytes.size() - kBmpFileHeader)) &&
                !image->IsEmpty())
                return image;
            continue;
        }
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (!WithinCaps(reader.size()))
            continue;
        const QImage picture = reader.read();
        if (picture.isNull())
            continue;
        auto image = std::make_unique<CRaster>();
        image->CreateFromBitmap(&picture);
        if (!image->IsEmpty())
            return image;
    }
    return nullptr;
}

QMimeData* MimeDataOfBitmap(const QImage& bitmap) {
    // The caller receives the new object and is responsible for it.
    auto* data = new QMimeData;
    data->setImageData(bitmap);
    return data;
}
