// Pictures another program put on the clipboard: taken when within the editor's caps, refused
// before decoding when not.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "editor/image/ClipboardImage.h"

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(ClipboardImage, TakesPicturesWithinTheCapsAndRefusesHugeOnes) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (const char* format : {"png", "bmp"}) {
        QMimeData data;
        data.setData(QString("image/") + format, Encoded(picture, format));
        ASSERT_TRUE(MimeDataHasImage(&data)) << format;
        std::unique_ptr<CRaster> image = ImageFromMimeData(&data);
        ASSERT_TRUE(image) << format;
        EXPECT_EQ(image->Width(), 30);
        EXPECT_EQ(image->ReadPixel(3, 3).rgbBlue, 255);
    }
    // A BMP that declares 70000 x 70000 pixels in a few bytes.
    QByteArray huge = Encoded(picture, "bmp");
    const int32_t side = 70000;
    memcpy(huge.data() + 18, &side, 4);
    memcpy(huge.data() + 22, &side, 4);
    QMimeData data;
    data.setData("image/bmp", huge);
    EXPECT_FALSE(ImageFromMimeData(&data));
    EXPECT_FALSE(ImageFromMimeData(nullptr));
}

}  // namespace
