/*
 * Tests the window helpers. A frame is moved so that at least 50 pixels stay on the screen, the
 * widget version does this on the primary screen without resizing, and a thick focus rectangle
 * inverts a checkered four-pixel band so that a second drawing restores the image.
 */
#include "core/ui/UiHelpers.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

TEST(UiHelpers, WindowsKeepFiftyPixelsOnTheScreen) {
    const struct {
        RECT frame;
        POINT expected;
    } cases[] = {
        {{790, 100, 1090, 300}, {750, 100}},   // 10 pixels showing at the right edge
        {{-300, 100, 10, 300}, {-260, 100}},   // 10 pixels at the left edge
        {{100, -200, 400, 20}, {100, -170}},   // only 20 pixels below the top
        {{100, 590, 400, 790}, {100, 550}},    // 10 pixels above the bottom
        {{760, 560, 1060, 760}, {750, 550}},   // beyond both
        {{100, 100, 400, 300}, {100, 100}},    // fully on screen: left alone
        {{-250, -150, 50, 50}, {-250, -150}},  // exactly 50 pixels left: in reach
    };
    // For the first case on 800 × 600, only 10 pixels show at the right, so the left edge moves to
    // 800 − 50 = 750; a frame whose bottom is at 20 moves down 30, to −170.
    for (const auto& c : cases) {
        const POINT position = ClampedWindowPosition(c.frame, 800, 600);
        EXPECT_EQ(position.x, c.expected.x) << c.frame.left << "," << c.frame.top;
        EXPECT_EQ(position.y, c.expected.y) << c.frame.left << "," << c.frame.top;
    }
}

TEST(UiHelpers, ClampWindowToScreenMovesWithoutResizing) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.setGeometry(screen.width() - 10, 100, 300, 200);
    ClampWindowToScreen(&window);
    // Only 10 pixels showed, so the window moves left to keep 50 pixels, and its height position
    // is unchanged.
    EXPECT_EQ(window.pos(), QPoint(screen.width() - 50, 100));
    EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST(UiHelpers, ThickFocusRectInvertsAFourPixelBandAndASecondCallErasesIt) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(0x12, 0x34, 0x56));
    const QImage original = image.copy();
    const RECT rect{5, 5, 25, 20};
    {
        QPainter painter(&image);
        DrawThickFocusRect(painter, rect);
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inRect = x >= 5 && x < 25 && y >= 5 && y < 20;
            // The band covers four pixels inside each edge: columns 5–8 and 21–24, rows 5–8 and
            // 16–19.
            const bool inBand = inRect && (x < 9 || x >= 21 || y < 9 || y >= 16);
            const QRgb expected =
                inBand && (x + y) % 2 == 0 ? qRgb(0xED, 0xCB, 0xA9) : qRgb(0x12, 0x34, 0x56);
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
    }
    {
        QPainter painter(&image);
        DrawThickFocusRect(painter, rect);
    }
    // Inverting the same pixels a second time gives back the original image.
    EXPECT_EQ(image, original);
}
