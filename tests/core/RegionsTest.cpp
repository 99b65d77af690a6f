/*
 * Checks how a 24-bit DIB becomes a window region and how a DIB is painted. Each test draws a
 * picture with the Skin helper, converts it with BitmapToDib, and hands it to CreateRegionFromDib,
 * CreateRegionFromDibEx, DrawDibAt or DrawDibPart. In a region, each line runs from its first to
 * its last pixel that differs from the key colour. The painters must put each pixel of a part
 * where it would lie if the whole DIB were drawn.
 */
#include "core/image/DibHelpers.h"
#include "core/image/DibPainters.h"
#include "core/image/Regions.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGrey = 0x808080;

// A 24-bit DIB drawn from a picture whose every pixel starts red.
struct Skin {
    QImage picture;
    Skin(int width, int height) : picture(width, height, QImage::Format_RGB32) { picture.fill(QColor(0xFF, 0, 0)); }
    // The alpha byte is forced to opaque, because setPixel on an RGB32 image takes a full ARGB
    // value.
    void Set(int x, int y, uint32_t color) { picture.setPixel(x, y, 0xFF000000u | color); }
    PackedDib Dib() const { return BitmapToDib(picture, BI_RGB, 24); }
};

TEST(Regions, EachLineSpansItsFirstToLastOpaquePixel) {
    Skin skin(12, 4);
    skin.Set(3, 1, 0x000000);
    skin.Set(7, 1, 0x123456);
    for (int x = 0; x < 12; ++x) skin.Set(x, 3, 0x00FF00);
    QRegion region = CreateRegionFromDib(skin.Dib(), kRed);
    EXPECT_EQ(region, QRegion(3, 1, 5, 1) + QRegion(0, 3, 12, 1));  // red at 4..6 stays inside
    // A picture that is all key colour, or an empty DIB, gives an empty region.
    EXPECT_TRUE(CreateRegionFromDib(Skin(5, 5).Dib(), kRed).isEmpty());
    EXPECT_TRUE(CreateRegionFromDib(PackedDib(), kRed).isEmpty());
}

TEST(Regions, HeaderBandLeavesOutTopLinesAndGreyEdges) {
    const int height = 100, top = 64, band = 22;
    Skin skin(20, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 2; x < 18; ++x) skin.Set(x, y, kGrey);  // red, then grey at both edges
        for (int x = 6; x < 14; ++x) skin.Set(x, y, 0x0000FF);
    }
    QRegion shaped = CreateRegionFromDibEx(skin.Dib(), top, kRed, band, kGrey, false);
    EXPECT_EQ(shaped.boundingRect().top(), top);
    EXPECT_EQ(shaped.intersected(QRect(0, 64, 20, 21)), QRegion(6, 64, 8, 21));       // lines 64..84
    // Below that band, grey counts as opaque, so each line spans x 2 to 17.
    EXPECT_EQ(shaped.intersected(QRect(0, 85, 20, 15)), QRegion(2, 85, 16, 15));      // grey inside
    // With the last argument true, the lines above the top are kept as well. The test expects grey
    // counted as opaque there.
    QRegion all = CreateRegionFromDibEx(skin.Dib(), top, kRed, band, kGrey, true);
    EXPECT_EQ(all.intersected(QRect(0, 0, 20, 64)), QRegion(2, 0, 16, 64));
}

TEST(DibPainters, PartDrawsWhereTheWholeWouldLie) {
    Skin skin(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) skin.Set(x, y, static_cast<uint32_t>(x * 30 << 8 | y * 40));
    PackedDib dib = skin.Dib();
    QImage whole(8, 6, QImage::Format_RGB32), part(8, 6, QImage::Format_RGB32), zero(8, 6, QImage::Format_RGB32);
    whole.fill(Qt::black);
    part.fill(Qt::black);
    zero.fill(Qt::black);
    {
        QPainter a(&whole), b(&part), c(&zero);
        DrawDibAt(a, dib, 0, 0);
        DrawDibPart(b, dib, 3, 2);
        DrawDibPart(c, dib, 0, 0);
    }
    EXPECT_EQ(whole, skin.picture);
    EXPECT_EQ(zero, whole);
    // Pixel (2, 1) lies before the part's origin at (3, 2), so it must stay black.
    EXPECT_EQ(part.pixel(2, 1), QColor(Qt::black).rgb());
    EXPECT_EQ(part.copy(3, 2, 5, 4), whole.copy(3, 2, 5, 4));
}

}  // namespace
