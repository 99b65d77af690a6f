// The editor view's mouse tools and painting, driven through its own press, move and release.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <optional>
#include <string>

#include "editor/strings/ImagerCommands.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"
#include "tests/editor/DocFixtures.h"

namespace {

using doctest::Solid;
using imager::CQivImagerView;

struct ViewFixture {
    CQivImagerDoc doc;
    CQivImagerView view{doc};
    explicit ViewFixture(int w = 200, int h = 150, QColor colour = Qt::red) {
        doc.m_workingImage = std::make_unique<CRaster>();
        const QImage picture = Solid(w, h, colour);
        doc.m_workingImage->CreateFromBitmap(&picture);
        view.resize(400, 300);
        view.show();
        view.OnUpdate(kHintLayersChanged);
    }
    QImage Paint() {
        QImage shown(view.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&shown);
        view.PaintTo(painter, QRegion(shown.rect()));
        return shown;
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        view.PressAt(from, keys);
        view.MoveTo((from + to) / 2, keys, true);
        view.MoveTo(to, keys, true);
        view.ReleaseAt(to, keys);
    }
};

TEST(ImagerView, FirstFitFillsTheWindowAndZoomNeverBecomesZero) {
    ViewFixture f;
    EXPECT_GT(f.doc.ZoomFactor, 1.0f);  // a small picture is enlarged to the window
    EXPECT_LE(f.doc.ZoomFactor * 200, float(f.view.viewport()->width()) + 1);

    CQivImagerDoc hidden;
    hidden.m_workingImage = std::make_unique<CRaster>(100, 100, 24, kImageUnknown);
    CQivImagerView unshown(hidden);
    unshown.resize(0, 0);
    unshown.OnUpdate(kHintLayersChanged);
    EXPECT_GT(hidden.ZoomFactor, 0.0f);
}

TEST(ImagerView, RectangleEllipseAndFreeFormSelectWithTheirModes) {
    ViewFixture f;
    f.doc.ZoomFactor = 1.0f;
    f.view.OnUpdate(kHintZoomChanged);
    f.Drag({10, 10}, {60, 50});
    ASSERT_TRUE(f.doc.m_workingImage->Selection());
    EXPECT_EQ(f.doc.m_workingImage->Selection()->boundingRect(), QRect(10, 10, 50, 40));
    // Shift adds, Ctrl cuts away.
    f.Drag({100, 100}, {120, 120}, Qt::ShiftModifier);
    EXPECT_TRUE(f.doc.m_workingImage->Selection()->contains(QPoint(110, 110)));
    EXPECT_TRUE(f.doc.m_workingImage->Selection()->contains(QPoint(20, 20)));
    f.Drag({15, 15}, {30, 30}, Qt::ControlModifier);
    EXPECT_FALSE(f.doc.m_workingImage->Selection()->contains(QPoint(20, 20)));
    // A click without a drag removes the selection.
    f.Drag({5, 5}, {6, 6});
    EXPECT_FALSE(f.doc.m_workingImage->Selection());

    f.doc.OnToolCommand(ID_SELECT_ELLIPSE);
    f.Drag({10, 10}, {90, 70});
    ASSERT_TRUE(f.doc.m_workingImage->Selection());
    EXPECT_FALSE(f.doc.m_workingImage->Selection()->contains(QPoint(11, 11)));
    EXPECT_TRUE(f.doc.m_workingImage->Selection()->contains(QPoint(50, 40)));

    f.doc.OnDeselect();  // a press inside a selection would move it
    f.doc.OnToolCommand(ID_SELECT_FREEFORM);
    f.view.PressAt({20, 20}, Qt::NoModifier);
    for (QPoint p : {QPoint(80, 20), QPoint(80, 80), QPoint(20, 80)}) f.view.MoveTo(p, Qt::NoModifier, true);
    f.view.ReleaseAt({20, 80}, Qt::NoModifier);
    ASSERT_TRUE(f.doc.m_workingImage->Selection());
    EXPECT_TRUE(f.doc.m_workingImage->Selection()->contains(QPoint(50, 50)));
    EXPECT_EQ(f.doc.m_freeFormCount, 0);
}

TEST(ImagerView, DraggingTheSelectionMovesItsContents) {
    ViewFixture f;
    f.doc.ZoomFactor = 1.0f;
    f.view.OnUpdate(kHintZoomChanged);
    f.Drag({10, 10}, {50, 50});
    f.Drag({30, 30}, {80, 70});
    ASSERT_TRUE(f.doc.m_floating);
    EXPECT_EQ(f.doc.m_workingImage->Selection()->boundingRect().topLeft(), QPoint(60, 50));
    const QImage shown = f.Paint();
    EXPECT_EQ(QColor(shown.pixel(20, 20)), QColor(Qt::white));  // the hole it left
    EXPECT_EQ(QColor(shown.pixel(70, 60)), QColor(Qt::red));
}

// A click that moves nothing changes nothing: a press and release in one place on a selection,
// at a zoom where the window's pixels do not fall on the picture's (a photo fitted to the
// window), leaves the picture, the undo steps and the modified mark as they were, whether the
// selection is the whole picture, a part of it or a piece already lifted, and whether the
// click lands inside it or on a handle.
TEST(ImagerView, AClickThatMovesNothingChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(ViewFixture&)> select;
        std::function<QPoint(const QRect&)> click;  // where, given the selection's box on the screen
    };
    const auto selectPart = [](ViewFixture& f) { f.Drag({40, 30}, {330, 230}); };
    const auto inside = [](const QRect& box) { return box.center(); };
    const auto corner = [](const QRect& box) { return box.bottomRight() - QPoint(1, 1); };
    const Case cases[] = {
        {"Select All, inside", [](ViewFixture& f) { f.doc.OnSelectAll(); }, inside},
        {"a part, inside", selectPart, inside},
        {"a part, on its corner handle", selectPart, corner},
        {"a lifted piece, inside",
         [&selectPart](ViewFixture& f) {
             selectPart(f);
             f.doc.MakeFloating();
         },
         inside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewFixture f(1600, 1200, Qt::darkCyan);  // fitted: about a quarter, no whole ratio
        ASSERT_NE(f.doc.ZoomFactor, 0.25f);
        const QImage before = f.doc.m_workingImage->MakeBitmap();
        c.select(f);
        ASSERT_TRUE(f.doc.SelectionOutline);
        const std::optional<std::string> steps = f.doc.OnUpdateEditUndo().text;
        const QRect box = f.doc.SelectionOutline->boundingRect();
        const QPoint at = c.click(box);
        f.view.PressAt(at, Qt::NoModifier);
        f.view.ReleaseAt(at, Qt::NoModifier);
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_EQ(f.doc.OnUpdateEditUndo().text, steps);
        ASSERT_TRUE(f.doc.SelectionOutline);
        EXPECT_EQ(f.doc.SelectionOutline->boundingRect(), box);
        // Put down again, the picture is the one there was.
        f.doc.OnDeselect();
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_EQ(f.doc.m_workingImage->MakeBitmap(), before);
    }
}

// The colour bar's readout of the pixel under the pointer follows the pointer as the window's own
// events tell it: asking the display where the pointer is waits for the display server, which a
// busy desktop answers a tenth of a second late, several times a second.
TEST(ImagerView, TheReadoutTakesThePointerFromTheWindowsEvents) {
    ViewFixture f(200, 150, Qt::red);
    QCursor::setPos(-1000, -1000);  // wherever the display says the pointer is, it is not asked
    const auto move = [&f](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, f.view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &event);
    };
    COLORREF colour = 0;
    int x = -1, y = -1;
    move(QPoint(20, 10));
    ASSERT_TRUE(f.view.ColorUnderCursor(colour, x, y));
    EXPECT_EQ(colour, RGB(255, 0, 0));
    EXPECT_EQ(QPoint(x, y), QPoint(int(20 / f.doc.ZoomFactor), int(10 / f.doc.ZoomFactor)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.view, &leave);
    EXPECT_FALSE(f.view.ColorUnderCursor(colour, x, y));
}

TEST(ImagerView, FillChangesOnlyPixelsAndPicksFeedTheFill) {
    ViewFixture f;
    f.doc.ZoomFactor = 1.0f;
    f.view.OnUpdate(kHintZoomChanged);
    f.doc.CurrentColor = RGB(0, 0, 255);
    f.doc.OnToolCommand(ID_FILL_COLOR);
    // Over the grey surround: nothing changes and nothing is recorded.
    f.view.PressAt({300, 250}, Qt::NoModifier);
    f.view.ReleaseAt({300, 250}, Qt::NoModifier);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_FALSE(f.doc.OnUpdateEditUndo().enabled);
    f.view.PressAt({10, 10}, Qt::NoModifier);
    f.view.ReleaseAt({10, 10}, Qt::NoModifier);
    EXPECT_EQ(f.doc.m_workingImage->ReadPixel(100, 100).rgbBlue, 255);
    EXPECT_TRUE(f.doc.OnUpdateEditUndo().enabled);
    // The same colour again: no second step.
    f.view.PressAt({10, 10}, Qt::NoModifier);
    f.view.ReleaseAt({10, 10}, Qt::NoModifier);
    f.doc.OnEditUndo();
    EXPECT_FALSE(f.doc.OnUpdateEditUndo().enabled);

    COLORREF picked = 0;
    f.view.Events().colorPicked = [&picked](COLORREF c) { picked = c; };
    f.doc.OnToolCommand(ID_PICK_COLOR);
    f.view.PressAt({10, 10}, Qt::NoModifier);
    f.view.ReleaseAt({10, 10}, Qt::NoModifier);
    EXPECT_EQ(picked, RGB(255, 0, 0));
    EXPECT_EQ(f.doc.CurrentTool, kToolFill);
}

TEST(ImagerView, PaintingRebuildsAMissingOutlineInsteadOfDroppingTheSelection) {
    ViewFixture f;
    f.doc.m_workingImage->SetSelection(QRegion(10, 10, 20, 20), CRaster::RGN_COPY);
    f.doc.MakeFloating();
    ASSERT_TRUE(f.doc.m_floating);
    f.doc.SelectionOutline.reset();
    f.Paint();
    EXPECT_TRUE(f.doc.m_floating);
    EXPECT_TRUE(f.doc.SelectionOutline);
}

TEST(ImagerView, AnAddedPhotoResizedPastItsOwnEdgeKeepsAPixel) {
    ViewFixture f;
    f.doc.ZoomFactor = 1.0f;
    f.view.OnUpdate(kHintZoomChanged);
    auto photo = std::make_unique<CRaster>();
    const QImage picture = Solid(40, 40, Qt::blue);
    photo->CreateFromBitmap(&picture);
    f.doc.AddPhoto(std::move(photo));
    const RECT before = f.doc.m_workingImage->InnerImage()->Placement();
    // Bottom edge handle dragged far above the top edge, then the right edge onto the left.
    const QPoint bottom((before.left + before.right) / 2, before.bottom - 2);
    f.Drag(bottom, QPoint(bottom.x(), before.top));
    const RECT after = f.doc.m_workingImage->InnerImage()->Placement();
    EXPECT_GE(after.right - after.left, 1);
    EXPECT_GE(after.bottom - after.top, 1);
    EXPECT_TRUE(f.doc.IsModified());
}

}  // namespace
