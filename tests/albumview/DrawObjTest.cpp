/*
 * Tests the page drawing objects. The base CDrawObj is checked for its eight resize handles and
 * their cursors, hit testing, handle drags with repaints, rectangle intersection, and its 48-byte
 * archive layout, including a load from short input. The picture classes for JPEG, TIFF, BMP and
 * cover ignore handle drags and archive nothing. CreatePageObject builds objects from class names,
 * and CloneInto adds a blank copy of an object to a document. FakeView records the invalidations
 * and updates each call causes.
 */
#include "albumview/Archive.h"
#include "albumview/DrawBmp.h"
#include "albumview/DrawCover.h"
#include "albumview/DrawJpeg.h"
#include "albumview/DrawObj.h"
#include "albumview/DrawTiff.h"
#include "albumview/ZELDoc.h"
#include "core/files/MessageSink.h"
#include "platform/ByteOrder.h"
#include "tests/albumview/PageFixtures.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <memory>
#include <string>

using pagefixture::FakeView;
using pagefixture::operator==;

namespace {

TEST(DrawObjTest, HandlesGoClockwiseFromTopLeftWithTheirCursors) {
    CDrawObj object(RECT{10, 20, 31, 41});  // odd sizes: centres cut toward zero
    struct Case {
        int handle;
        POINT point;
        Qt::CursorShape cursor;
    };
    // Handles number 1 to 8 clockwise from the top left, and the middle handles use the centre: x
    // (10+31)/2 = 20, y (20+41)/2 = 30. Numbers outside 1 to 8 fall back to handle 1's point and
    // cursor.
    const Case cases[] = {{1, {10, 20}, Qt::SizeFDiagCursor}, {2, {20, 20}, Qt::SizeVerCursor},
                          {3, {31, 20}, Qt::SizeBDiagCursor}, {4, {31, 30}, Qt::SizeHorCursor},
                          {5, {31, 41}, Qt::SizeFDiagCursor}, {6, {20, 41}, Qt::SizeVerCursor},
                          {7, {10, 41}, Qt::SizeBDiagCursor}, {8, {10, 30}, Qt::SizeHorCursor},
                          {0, {10, 20}, Qt::SizeFDiagCursor}, {9, {10, 20}, Qt::SizeFDiagCursor}};
    for (const Case& c : cases) {
        POINT p = object.HandlePoint(c.handle);
        EXPECT_EQ(p.x, c.point.x) << c.handle;
        EXPECT_EQ(p.y, c.point.y) << c.handle;
        EXPECT_EQ(object.CursorForHandle(c.handle), c.cursor) << c.handle;
    }
    // A picture object gives the arrow cursor for a handle, matching the drag test below where its
    // handles move nothing.
    EXPECT_EQ(CDrawJpeg(RECT{}).CursorForHandle(5), Qt::ArrowCursor);
}

TEST(DrawObjTest, HitTestWithoutHandlesTakesLeftAndBottomEdgesButNotTopAndRight) {
    CDrawObj object(RECT{10, 10, 20, 20});
    FakeView view;
    struct Case {
        POINT point;
        int hit;
    };
    // On the 10..20 square the top edge (y 10) and the right edge (x 20) miss, while the bottom (y
    // 20) and left (x 10) edges hit. A hit without handles returns 1.
    const Case cases[] = {{{15, 10}, 0}, {{15, 20}, 1}, {{10, 15}, 1}, {{20, 15}, 0}, {{15, 15}, 1}, {{5, 5}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(object.HitTestHandle(c.point, view, false), c.hit) << c.point.x << "," << c.point.y;
    }
}

TEST(DrawObjTest, HitTestWithHandlesFindsTheHandleSquare) {
    CDrawObj object(RECT{10, 10, 50, 50});
    FakeView view;
    // With handles, points just outside still hit: 51,51 falls in handle 5's square at the bottom
    // right and 30,9 in handle 2's at the top middle. The inside gives 0.
    EXPECT_EQ(object.HitTestHandle(POINT{51, 51}, view, true), 5);
    EXPECT_EQ(object.HitTestHandle(POINT{30, 9}, view, true), 2);
    EXPECT_EQ(object.HitTestHandle(POINT{30, 30}, view, true), 0);
}

TEST(DrawObjTest, DragHandleMovesTheBaseAndInvalidatesBothAreasButNeverAPicture) {
    FakeView view;
    CDrawObj object(RECT{10, 10, 50, 50});
    // Handle 3 is the top right, so dragging it to 70,5 sets the top and right and leaves the left
    // and bottom; the old and new areas are both invalidated.
    object.DragHandle(3, POINT{70, 5}, &view);
    EXPECT_EQ(object.m_position, (RECT{10, 5, 70, 50}));
    EXPECT_EQ(view.invalidated.size(), 2u);
    object.DragHandle(3, POINT{70, 5}, &view);  // no change, no repaint
    EXPECT_EQ(view.invalidated.size(), 2u);

    CDrawJpeg jpeg(RECT{10, 10, 50, 50});
    CDrawTiff tiff(RECT{10, 10, 50, 50});
    CDrawBmp bmp(RECT{10, 10, 50, 50});
    // All eight handles are dragged to 0,0 on each picture, and none moves it.
    for (CDrawObj* picture : std::initializer_list<CDrawObj*>{&jpeg, &tiff, &bmp}) {
        for (int handle = 1; handle <= 8; ++handle) picture->DragHandle(handle, POINT{0, 0}, &view);
        EXPECT_EQ(picture->m_position, (RECT{10, 10, 50, 50})) << picture->GetRuntimeClass()->m_lpszClassName;
    }
}

TEST(DrawObjTest, IntersectsRectNormalisesBothRectangles) {
    // The object's own rectangle is inverted (50,50 to 10,10) and is normalised before the test.
    CDrawObj object(RECT{50, 50, 10, 10});
    EXPECT_TRUE(object.IntersectsRect(RECT{40, 40, 60, 60}));
    EXPECT_TRUE(object.IntersectsRect(RECT{60, 60, 40, 40}));
    EXPECT_FALSE(object.IntersectsRect(RECT{50, 10, 60, 50})) << "touching edges make an empty intersection";
}

TEST(DrawObjTest, BaseArchivesFortyEightBytesInItsLayoutAndLoadsThemBack) {
    CDrawObj object(RECT{-1, 2, 300, 400});
    object.m_bBrush = FALSE;
    object.m_logpen.lopnColor = RGB(1, 2, 3);
    CArchive out;
    object.Serialize(out);
    const std::vector<uint8_t>& bytes = out.Bytes();
    // Offsets checked: position as four signed 32-bit values from 0 (left -1, bottom 400 at 12), 1
    // as 16 bits at 16, PS_INSIDEFRAME at 18, 1 at 22, and the pen colour at 30. Then come the
    // brush flag as 16 bits at 34, BS_SOLID at 36, and at 40 a grey 192,192,192 the test never
    // set.
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(le::ReadS32(&bytes[0]), -1);
    EXPECT_EQ(le::ReadS32(&bytes[12]), 400);
    EXPECT_EQ(le::Read16(&bytes[16]), 1);
    EXPECT_EQ(le::Read32(&bytes[18]), PS_INSIDEFRAME);
    EXPECT_EQ(le::Read32(&bytes[22]), 1u);
    EXPECT_EQ(le::Read32(&bytes[30]), RGB(1, 2, 3));
    EXPECT_EQ(le::Read16(&bytes[34]), 0);
    EXPECT_EQ(le::Read32(&bytes[36]), BS_SOLID);
    EXPECT_EQ(le::Read32(&bytes[40]), RGB(192, 192, 192));

    CZELDoc doc;
    // Loading also sets the object's document to the archive's document.
    CArchive in(bytes, &doc);
    CDrawObj loaded;
    loaded.Serialize(in);
    EXPECT_EQ(loaded.m_position, object.m_position);
    EXPECT_EQ(loaded.m_pDocument, &doc);
    EXPECT_EQ(loaded.m_bBrush, FALSE);
    EXPECT_EQ(loaded.m_logpen.lopnColor, RGB(1, 2, 3));

    // One byte short: the archive goes bad, and the object keeps its position and gets no
    // document.
    CArchive shortArchive(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 47), &doc);
    CDrawObj untouched(RECT{1, 1, 2, 2});
    untouched.Serialize(shortArchive);
    EXPECT_FALSE(shortArchive.IsGood());
    EXPECT_EQ(untouched.m_position, (RECT{1, 1, 2, 2}));
    EXPECT_EQ(untouched.m_pDocument, nullptr);
}

TEST(DrawObjTest, PictureObjectsArchiveNothing) {
    // Each name makes an object of that runtime class, and its archive stays empty.
    for (const char* name : {"CDrawJpeg", "CDrawCover", "CDrawBmp", "CDrawTiff"}) {
        std::unique_ptr<CDrawObj> object(CreatePageObject(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, name);
        CArchive out;
        object->Serialize(out);
        EXPECT_TRUE(out.Bytes().empty()) << name;
    }
    // The base class can be made by name; an unknown name and null both give nullptr.
    EXPECT_NE(std::unique_ptr<CDrawObj>(CreatePageObject("CDrawObj")), nullptr);
    EXPECT_EQ(CreatePageObject("CDrawText"), nullptr);
    EXPECT_EQ(CreatePageObject(nullptr), nullptr);
}

TEST(DrawObjTest, ClonesAreBlankObjectsOfTheSameClassAddedToTheDocument) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string path = folder + "/photo.jpg";
    ASSERT_TRUE(pagefixture::WriteSolidJpeg(path, 40, 30, Qt::red));
    CSilentSink sink;
    CDrawJpeg original(path, RECT{0, 0, 100, 100}, sink);
    ASSERT_TRUE(original.HasPicture());

    CZELDoc doc;
    FakeView view;
    doc.AddView(&view);
    // The copy is added to the document and repainted in its view. It keeps the path and position
    // but has no decoded picture.
    CDrawObj* copy = original.CloneInto(&doc);
    ASSERT_EQ(doc.GetObjects(), std::vector<CDrawObj*>{copy});
    auto* jpegCopy = dynamic_cast<CDrawJpeg*>(copy);
    ASSERT_NE(jpegCopy, nullptr);
    EXPECT_EQ(jpegCopy->GetPath(), path);
    EXPECT_FALSE(jpegCopy->HasPicture());
    EXPECT_EQ(jpegCopy->m_position, original.m_position);
    EXPECT_EQ(jpegCopy->m_bBrush, FALSE);
    EXPECT_EQ(view.updates.size(), 1u) << "the copy's area is repainted";

    CDrawCover cover(path, RECT{0, 0, 10, 10}, sink);
    // A cover clone comes back as a plain CDrawObj, and with a null document the caller owns it.
    std::unique_ptr<CDrawObj> coverCopy(cover.CloneInto(nullptr));
    EXPECT_STREQ(coverCopy->GetRuntimeClass()->m_lpszClassName, "CDrawObj");
}

TEST(DrawObjTest, SelectionShowsHandlesForSelectedAndActiveOnly) {
    CDrawObj object(RECT{10, 10, 30, 30});
    // Only states 1 and 2 draw black handle squares, and the inside is never painted: 7,7 lies in
    // handle 1's square around 10,10, while 20,20 stays white.
    for (int state = 0; state <= 3; ++state) {
        QImage surface = pagefixture::WhiteSurface(40, 40);
        {
            QPainter painter(&surface);
            object.DrawSelection(painter, static_cast<CDrawObj::TrackerState>(state));
        }
        const bool handles = state == 1 || state == 2;
        EXPECT_EQ(surface.pixel(7, 7) == qRgb(0, 0, 0), handles) << state;  // inside handle 1's square
        EXPECT_EQ(surface.pixel(33, 33) == qRgb(0, 0, 0), handles) << state;
        EXPECT_EQ(surface.pixel(20, 20), qRgb(255, 255, 255)) << state;
    }
}

}  // namespace
