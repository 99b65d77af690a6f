/*
 * Tests CRaster's drawing onto a QPainter and its exchange with QImage bitmaps. Draw returns 1
 * when it paints and 0 when there is nothing to paint. A width and height of -1 draw at the
 * picture's own size; other sizes stretch it. Bitmap round trips are checked pixel by pixel.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

namespace {

// An RGB32 surface of one colour, so any pixel that Draw leaves untouched still shows that colour.
QImage Surface(int width, int height, QColor colour) {
    QImage surface(width, height, QImage::Format_RGB32);
    surface.fill(colour);
    return surface;
}

}  // namespace

TEST(RasterDraw, DrawsAtOwnSizeStretchedAndKeyed) {
    CRaster image;
    MakeGradient(image, 4, 3);
    QImage surface = Surface(8, 6, Qt::green);
    {
        // The painter is scoped so it ends before the surface's pixels are read.
        QPainter painter(&surface);
        EXPECT_EQ(image.Draw(&painter, 2, 1, -1, -1), 1);
    }
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const RGBQUAD c = image.ReadPixel(x, y);
            EXPECT_EQ(surface.pixel(x + 2, y + 1), qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
        }
    }
    // Pixel 0,0 lies outside the 4x3 picture drawn from 2,1, so it stays green.
    EXPECT_EQ(surface.pixel(0, 0), qRgb(0, 255, 0));

    // The transparent colour leaves the surface showing, whatever the scale.
    CRaster keyed;
    MakeRow(keyed, {Gray(9), Bgr(200, 100, 50)});
    keyed.SetTransparentIndex(0);
    keyed.SetBackgroundColor(Gray(9));
    // Scale 1 draws the 2x1 row at its own size, and scale 3 stretches it to 6x3. Pixel
    // (2*scale-1, scale-1) is the last pixel of the second entry, for example 5,2 at scale 3.
    for (int scale : {1, 3}) {
        QImage target = Surface(6, 3, Qt::green);
        QPainter painter(&target);
        EXPECT_EQ(keyed.Draw(&painter, 0, 0, 2 * scale, scale), 1);
        // Ends painting before reading the target's pixels.
        painter.end();
        EXPECT_EQ(target.pixel(0, 0), qRgb(0, 255, 0)) << scale;
        EXPECT_EQ(target.pixel(2 * scale - 1, scale - 1), qRgb(50, 100, 200)) << scale;
    }

    // A flat picture stays flat when stretched smoothly.
    CRaster flat(3, 3, 24, 0);
    QImage big = Surface(9, 9, Qt::black);
    QPainter painter(&big);
    EXPECT_EQ(flat.Draw(&painter, 0, 0, 9, 9), 1);
    painter.end();
    // The flat 3x3 picture is stretched to 9x9, and both the centre and the far corner stay white.
    EXPECT_EQ(big.pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(big.pixel(8, 8), qRgb(255, 255, 255));
}

TEST(RasterDraw, NothingToDraw) {
    QImage surface = Surface(4, 4, Qt::black);
    QPainter painter(&surface);
    CRaster empty, image(2, 2, 24, 0);
    EXPECT_EQ(empty.Draw(&painter, 0, 0, -1, -1), 0);
    EXPECT_EQ(image.Draw(nullptr, 0, 0, -1, -1), 0);
    // A zero width draws nothing, whatever the height.
    EXPECT_EQ(image.Draw(&painter, 0, 0, 0, 5), 0);
    image.Info().enabled = 0;
    EXPECT_EQ(image.Draw(&painter, 0, 0, -1, -1), 0);
}

TEST(RasterDraw, BitmapExchangeKeepsPixelsAndPalettes) {
    for (int bits : {1, 4, 8, 24}) {
        CRaster image(5, 3, bits, kImageBmp);
        if (bits < 24) {
            image.MakeGrayPalette();
            image.SetPaletteEntry(1, Bgr(1, 2, 3));
            image.FillBytes(0);
            image.WritePixelIndex(4, 2, 1);
        } else {
            MakeGradient(image, 5, 3);
        }
        const QImage bitmap = image.MakeBitmap();
        ASSERT_FALSE(bitmap.isNull()) << bits;
        CRaster back;
        back.CreateFromBitmap(&bitmap);
        ASSERT_FALSE(back.IsEmpty()) << bits;
        // A 4-bit picture comes back at 8 bits, and the other depths keep their bit count.
        EXPECT_EQ(back.BitCount(), bits == 4 ? 8 : bits) << bits;
        EXPECT_EQ(Pixels(back), Pixels(image)) << bits;
    }
    CRaster empty;
    EXPECT_TRUE(empty.MakeBitmap().isNull());
    CRaster image(2, 2, 24, 0);
    // A null bitmap leaves the raster empty.
    image.CreateFromBitmap(nullptr);
    EXPECT_TRUE(image.IsEmpty());
    QImage gray(3, 1, QImage::Format_Grayscale8);
    gray.fill(77);
    image.CreateFromBitmap(&gray);
    // Each of the three channels of a grey bitmap pixel takes the grey value.
    EXPECT_EQ(Channels(image.ReadPixel(2, 0)), (std::vector<int>{77, 77, 77}));
}
