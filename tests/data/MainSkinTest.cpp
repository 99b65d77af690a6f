// The main window's skin composed from the archive's pictures: the red key cuts the shape.

#include <gtest/gtest.h>

#include <QImage>

#include "data/SkinPreview.h"
#include "tests/data/InstalledData.h"

using namespace installed;

namespace {

QImage Picture(const std::string& name) {
    const std::string bytes = SkinEntry(name);
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(MainSkin, RedKeyCutsTheWindowShape) {
    const QImage body = Picture("bkimage\\bkbody1.bmp");
    const QImage header = Picture("bkimage\\bkhead1_l.bmp");
    for (int width : {600, 800, 1008}) {
        SCOPED_TRACE(width);
        const QImage skin = datagen::ComposeMainSkin(body, header, width);
        const QRegion shape = datagen::ShapeFromKey(skin, 0xFFFF0000);
        const int H = skin.height();
        // The left margin measured on the body's first row, as the frame measures it.
        int left = 0;
        while (left < 16 && skin.pixel(left, 64) == 0xFFFF0000) ++left;
        EXPECT_GE(left, 4);
        EXPECT_LE(left, 10) << "the header's left end must reach the window edge";
        EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "rounded top-left corner";
        EXPECT_FALSE(shape.contains(QPoint(width - 1, 0))) << "rounded top-right corner";
        EXPECT_FALSE(shape.contains(QPoint(0, H / 2))) << "margin left of the book";
        EXPECT_FALSE(shape.contains(QPoint(0, H - 1))) << "bottom-left corner";
        EXPECT_TRUE(shape.contains(QPoint(left, 40))) << "header starts at the window edge";
        EXPECT_TRUE(shape.contains(QPoint(left, H / 2)));
        EXPECT_TRUE(shape.contains(QPoint(width / 2, 1)));
        EXPECT_TRUE(shape.contains(QPoint(width - 1, H / 2)));
        EXPECT_TRUE(shape.contains(QPoint(width / 2, H - 1)));
        // One piece: every row of the shape is a single run.
        for (int y = 0; y < H; ++y) {
            EXPECT_EQ(QRegion(shape.intersected(QRect(0, y, width, 1))).rectCount(), 1) << y;
        }
    }
}

TEST(MainSkin, AlbumHeaderSharesTheOrganizerHeadersOutline) {
    const QImage first = Picture("bkimage\\bkhead1_l.bmp");
    const QImage second = Picture("bkimage\\bkhead2_l.bmp");
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(datagen::ShapeFromKey(first, 0xFFFF0000), datagen::ShapeFromKey(second, 0xFFFF0000));
}
