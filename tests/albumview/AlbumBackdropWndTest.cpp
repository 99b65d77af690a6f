/*
 * Tests the full-screen backdrop window. It starts hidden and black, and when shown it covers the
 * primary screen in the colour given. Showing the same colour again queues no repaint, while a new
 * colour repaints. Hiding keeps the last colour, and only a cancel command closes the window, not
 * the Escape or Enter keys.
 */
#include "albumview/AlbumBackdropWnd.h"
#include "albumview/ZELDoc.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Counts paint events reaching a watched object. It returns false so each event still goes on to
// the widget, and counting never changes what is drawn.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Renders the widget with grab and reads the middle pixel, so the tests check the colour actually
// painted rather than the stored value.
QColor CentreColour(CAlbumBackdropWnd& backdrop) {
    const QImage image = backdrop.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(AlbumBackdropWndTest, CoversTheFrameScreenInTheColourAndRepaintsOnlyForANewOne) {
    QWidget album;
    album.setGeometry(300, 200, 100, 80);
    CAlbumBackdropWnd backdrop(&album);
    EXPECT_FALSE(backdrop.isVisible());  // made hidden
    EXPECT_EQ(backdrop.Color(), RGB(0, 0, 0));

    backdrop.ShowFullScreen(true, RGB(0, 0, 0));
    QApplication::processEvents();
    ASSERT_TRUE(backdrop.isVisible());
    EXPECT_EQ(backdrop.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(CentreColour(backdrop), QColor(Qt::black));

    // Installed only after the first show has been painted, so a count of zero proves that showing
    // the same colour again queues no repaint.
    PaintCounter counter;
    backdrop.installEventFilter(&counter);
    backdrop.ShowFullScreen(true, RGB(0, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    backdrop.ShowFullScreen(true, RGB(10, 20, 200));
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(CentreColour(backdrop), QColor(10, 20, 200));

    // Hiding keeps the colour for the next show.
    backdrop.ShowFullScreen(false, RGB(255, 255, 255));
    EXPECT_FALSE(backdrop.isVisible());
    EXPECT_EQ(backdrop.Color(), RGB(10, 20, 200));
}

TEST(AlbumBackdropWndTest, EscapeAndEnterLeaveItOpenAndCancelClosesIt) {
    CAlbumBackdropWnd backdrop;
    backdrop.ShowFullScreen(true, RGB(1, 2, 3));
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&backdrop, &press);
        EXPECT_TRUE(backdrop.isVisible()) << key;
    }
    // Only the IDCANCEL command, sent as a WM_COMMAND user message, hides the window, unlike the
    // three keys above.
    platform::SendUserMessage(&backdrop, WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(backdrop.isVisible());
}

}  // namespace
