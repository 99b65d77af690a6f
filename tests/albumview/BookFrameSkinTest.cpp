#include "albumview/BookFrameGeometry.h"
#include "albumview/BookFrameSkin.h"
#include "core/image/DibHelpers.h"

#include <QImage>
#include <gtest/gtest.h>

// The header picture is wider than any window: its left part starts at the skin's red margin
// and its right end (the last 110 columns) always closes the band, so the window's buttons
// painted over it line up whatever the width.
TEST(BookFrameSkinTest, HeaderColumnsComeFromTheMarginAndTheRightEnd) {
    QImage body(994, 624, QImage::Format_RGB32);
    body.fill(QColor(0xD8, 0xC8, 0xA0));
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < 8; ++x) body.setPixel(x, y, qRgb(0xFF, 0, 0));
    // Each column of the header carries its own number.
    QImage header(1008, 64, QImage::Format_RGB32);
    for (int x = 0; x < header.width(); ++x)
        for (int y = 0; y < header.height(); ++y) header.setPixel(x, y, qRgb(x & 0xFF, x >> 8, 0x80));
    const auto columnAt = [](const QImage& image, int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qRed(pixel) | (qGreen(pixel) << 8);
    };

    for (int width : {800, 1008}) {
        SCOPED_TRACE(width);
        const zel::FrameSkin skin = zel::ComposeFrameSkin(width, BitmapToDib(body, BI_RGB, 24),
                                                          BitmapToDib(header, BI_RGB, 24));
        const QImage composed = DibToImage(skin.dib);
        ASSERT_FALSE(composed.isNull());
        const int left = skin.skinLeft;
        for (int x : {0, 1, width / 2, width - 111}) EXPECT_EQ(columnAt(composed, x, 30), 10 - left + x) << x;
        for (int x : {width - 110, width - 60, width - 2}) EXPECT_EQ(columnAt(composed, x, 30), 898 + x - (width - 110)) << x;
    }
}
