// The main window's skin composed by the main frame's code from the archive's pictures: the red
// key cuts the window's shape.

#include <gtest/gtest.h>

#include <QRegion>

#include "core/image/PackedDibFile.h"
#include "tests/data/InstalledData.h"
#include "albumview/BookFrameSkin.h"

using namespace installed;

TEST(MainSkin, RedKeyCutsTheWindowShape) {
    const PackedDib body = SkinPicture("bkimage\\bkbody1.bmp");
    const PackedDib header = SkinPicture("bkimage\\bkhead1_l.bmp");
    ASSERT_TRUE(body);
    ASSERT_TRUE(header);
    for (int width : {600, 800, 1008}) {
        SCOPED_TRACE(width);
        const zel::FrameSkin skin = zel::ComposeFrameSkin(width, body, header);
        ASSERT_TRUE(skin.dib);
        const int H = GetDibHeight(skin.dib);
        const int left = skin.skinLeft;
        EXPECT_GE(left, 4);
        EXPECT_LE(left, 10) << "the header's left end must reach the window edge";
        EXPECT_GE(skin.cornerStrip, 1);
        const QRegion shape = zel::FrameRegionFromSkin(skin.dib, 1);
        EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "rounded top-left corner";
        EXPECT_FALSE(shape.contains(QPoint(width - 1, 0))) << "rounded top-right corner";
        EXPECT_FALSE(shape.contains(QPoint(0, H / 2))) << "margin left of the book";
        EXPECT_FALSE(shape.contains(QPoint(0, H - 1))) << "bottom-left corner";
        EXPECT_TRUE(shape.contains(QPoint(left, 40))) << "the header starts at the window edge";
        EXPECT_TRUE(shape.contains(QPoint(left, H / 2)));
        EXPECT_TRUE(shape.contains(QPoint(width / 2, 1)));
        EXPECT_TRUE(shape.contains(QPoint(width - 1, H / 2)));
        EXPECT_TRUE(shape.contains(QPoint(width / 2, H - 1)));
        // Without the header band the window keeps the book below it.
        const QRegion noHeader = zel::FrameRegionFromSkin(skin.dib, 0);
        EXPECT_FALSE(noHeader.contains(QPoint(width / 2, 30)));
        EXPECT_TRUE(noHeader.contains(QPoint(left, H / 2)));
        EXPECT_TRUE(noHeader.contains(QPoint(width / 2, 70)));
    }
}

TEST(MainSkin, AlbumHeaderSharesTheOrganizerHeadersOutline) {
    // The window is always cut from the first header; the album view paints the second over it.
    const PackedDib body = SkinPicture("bkimage\\bkbody1.bmp");
    const zel::FrameSkin organizer = zel::ComposeFrameSkin(800, body, SkinPicture("bkimage\\bkhead1_l.bmp"));
    const zel::FrameSkin album = zel::ComposeFrameSkin(800, body, SkinPicture("bkimage\\bkhead2_l.bmp"));
    EXPECT_EQ(zel::FrameRegionFromSkin(organizer.dib, 1), zel::FrameRegionFromSkin(album.dib, 1));
}
