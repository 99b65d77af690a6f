/*
 * Tests CImageButton and its free helpers: TrackImageButtonMove's hover and press transitions,
 * which picture each state shows given the pictures loaded, loading from BMP files or packed DIBs,
 * drawing that leaves kSkinTransparent pixels undrawn, clicking and tooltips. Picture writes
 * single-colour test BMPs into a temporary folder, and the drawing checks grab the owner widget to
 * read the colours that actually show.
 */
#include "core/ui/ImageButton.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "core/image/DibHelpers.h"
#include "tests/common/TestEnvironment.h"

namespace {

using T = ImageButtonTracking;

// A 20 x 10 BMP of one colour, with a pure-blue square at (0, 0) when asked.
std::string Picture(const std::string& folder, const std::string& name, QRgb color,
                    bool blueCorner = false) {
    // RGB32 carries no alpha, so the corner can only be left out by its colour, kSkinTransparent.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(color);
    if (blueCorner)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) image.setPixel(x, y, kSkinTransparent);
    const std::string path = folder + "/" + name + ".bmp";
    image.save(QString::fromStdString(path), "BMP");
    return path;
}

}  // namespace

// Each row gives the current state and hover flag, whether the mouse was lost, a position inside a
// 40 × 20 button, and the expected result. The outer two pixels count as outside: x = 1, y = 1 and
// x = 38 all fall back to normal. Pressed returns to normal when the pointer leaves or the mouse
// is lost, while a lost mouse leaves a hovered button hovered.
TEST(ImageButtonTest, HoverEntersInsideAndLeavesAtTheBorder) {
    const QSize size(40, 20);
    struct Case {
        T now;
        bool lost;
        QPoint pos;
        T next;
    } cases[] = {
        {{T::kNormal, false}, false, {10, 10}, {T::kHover, true}},
        {{T::kNormal, false}, false, {1, 10}, {T::kNormal, false}},  // border: no hover
        {{T::kHover, true}, false, {20, 10}, {T::kHover, true}},
        {{T::kHover, true}, false, {38, 10}, {T::kNormal, false}},  // outer 2 pixels
        {{T::kHover, true}, false, {20, 1}, {T::kNormal, false}},
        {{T::kPressed, true}, false, {50, 10}, {T::kNormal, false}},
        {{T::kPressed, true}, true, {20, 10}, {T::kNormal, false}},  // lost the mouse
        {{T::kHover, true}, true, {20, 10}, {T::kHover, true}},
    };
    for (const Case& c : cases) {
        const T next = TrackImageButtonMove(c.now, c.lost, c.pos, size);
        // The message names the row so a failing case can be found.
        EXPECT_EQ(next.state, c.next.state) << c.now.state << " " << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(next.hover, c.next.hover);
    }
    // Normal with the hover flag set shows the hover picture; pressed shows its own picture
    // whatever the flag.
    EXPECT_EQ(ImageButtonPictureFor(T::kNormal, true), T::kHover);
    EXPECT_EQ(ImageButtonPictureFor(T::kNormal, false), T::kNormal);
    EXPECT_EQ(ImageButtonPictureFor(T::kPressed, true), T::kPressed);
    // A skin button is loaded with its normal and hover pictures only: pressed it shows hover.
    const std::array<bool, 4> skin{true, false, true, false}, normalOnly{true, false, false, false};
    EXPECT_EQ(ImageButtonPictureShown(T::kPressed, skin), T::kHover);
    EXPECT_EQ(ImageButtonPictureShown(T::kPressed, normalOnly), T::kNormal);
    EXPECT_EQ(ImageButtonPictureShown(T::kDisabled, skin), T::kNormal);
    EXPECT_EQ(ImageButtonPictureShown(T::kPressed, {true, true, true, true}), T::kPressed);
}

// Empty paths load no picture; the size comes from the pictures that did load.
TEST(ImageButtonTest, LoadsPicturesAndFailsWhole) {
    const std::string dir = testenv::MakeTempFolder();
    CImageButton button;
    EXPECT_EQ(button.LoadImages(Picture(dir, "off", qRgb(0, 128, 0)), "",
                                Picture(dir, "on", qRgb(255, 255, 0)), ""),
              TRUE);
    EXPECT_EQ(button.PictureSize(), QSize(20, 10));
    // The missing normal picture fails the whole call even though the hover file exists.
    EXPECT_EQ(button.LoadImages(dir + "/missing.bmp", "", Picture(dir, "on", qRgb(1, 1, 1)), ""),
              FALSE);
    // Nothing drawn: every picture was deleted first.
    button.resize(20, 10);
    QImage shot = button.grab().toImage();
    // The colour of the hover file from the failed load must not appear.
    EXPECT_NE(shot.pixel(10, 5) | 0xFF000000, qRgb(1, 1, 1));
}

TEST(ImageButtonTest, TakesPicturesAsPackedDibs) {
    QImage green(12, 6, QImage::Format_RGB32);
    green.fill(qRgb(0, 128, 0));
    // A 24-bit packed DIB; passing nullptr for the others loads the normal picture only.
    const PackedDib dib = BitmapToDib(green, 0, 24);
    ASSERT_FALSE(dib.IsNull());
    CImageButton button;
    EXPECT_EQ(button.LoadImages(&dib, nullptr, nullptr, nullptr), TRUE);
    EXPECT_EQ(button.PictureSize(), QSize(12, 6));
    button.resize(button.PictureSize());
    EXPECT_EQ(button.grab().toImage().pixel(5, 3) | 0xFF000000, qRgb(0, 128, 0));
}

TEST(ImageButtonTest, DrawsTheStatesPictureAndLeavesPureBlueOut) {
    const std::string dir = testenv::MakeTempFolder();
    QWidget owner;
    // The red owner background is what shows through wherever the button leaves pixels undrawn.
    owner.setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    owner.setPalette(red);
    owner.resize(60, 30);
    auto* button = new CImageButton(&owner);
    button->SetUseImageList(true);
    ASSERT_EQ(button->LoadImages(Picture(dir, "off", qRgb(0, 128, 0), true), "",
                                 Picture(dir, "on", qRgb(255, 255, 0), true), ""),
              TRUE);
    button->setGeometry(QRect(QPoint(10, 10), button->PictureSize()));
    owner.show();
    // The button sits at (10, 10) in its owner, so button coordinates are offset by that much.
    const auto at = [&](int x, int y) {
        return owner.grab().toImage().pixel(10 + x, 10 + y) | 0xFF000000;
    };
    EXPECT_EQ(at(10, 5), qRgb(0, 128, 0));
    EXPECT_EQ(at(1, 1), qRgb(255, 0, 0));  // the skin shows through
    // Latched shows the second loaded picture, just as hover does.
    button->SetLatched(true);
    EXPECT_EQ(at(10, 5), qRgb(255, 255, 0));
    button->SetLatched(false);
    QTest::mouseMove(button, QPoint(10, 5));
    EXPECT_TRUE(button->IsHover());
    EXPECT_EQ(at(10, 5), qRgb(255, 255, 0));
    // Pressed has no picture of its own: it keeps the hover picture, never a hole in the skin.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(button->State(), T::kPressed);
    EXPECT_EQ(at(10, 5), qRgb(255, 255, 0));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(button->State(), T::kHover) << "released under the pointer it is hovered again";
    // ResetState clears both the state and the hover flag.
    button->ResetState();
    EXPECT_EQ(button->State(), T::kNormal);
    EXPECT_FALSE(button->IsHover());
}

TEST(ImageButtonTest, ClicksButNeverByTheSpaceBar) {
    const std::string dir = testenv::MakeTempFolder();
    CImageButton button;
    button.LoadImages(Picture(dir, "off", qRgb(0, 128, 0)), "", "", "");
    button.resize(button.PictureSize());
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // Focus is needed so the key press reaches the button.
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

// A tooltip is set only when the text is non-empty and the flag is true; passing false clears an
// existing one.
TEST(ImageButtonTest, TooltipNeedsText) {
    CImageButton button;
    button.SetTooltipText("", true);
    EXPECT_FALSE(button.HasTooltip());
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.SetTooltipText("Album View", true);
    EXPECT_EQ(button.toolTip(), "Album View");
    button.SetTooltipText("Album View", false);
    EXPECT_TRUE(button.toolTip().isEmpty());
}
