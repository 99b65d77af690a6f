#pragma once
// A small page turn to test frames on: a 200 × 100 page turning with a swing of 20 over an
// area captured from a larger screen, the old page on the screen in one colour, the new page
// under the turning one in another and the turning page in a third.

#include "albumview/PageTurnRenderer.h"

#include <QImage>

#include <cmath>

namespace curltest {

constexpr int kPageWidth = 200;
constexpr int kPageHeight = 100;
constexpr int kSwing = 20;
constexpr int kAreaHeight = kPageHeight + 2 * kSwing;
// Rows (from the area's bottom) of the page's bottom row and one above its top row.
constexpr int kPageBottom = kSwing;
constexpr int kPageTop = kSwing + kPageHeight;

constexpr QRgb kScreen = 0xff000000 | 0x102030;   // the old page as the screen shows it
constexpr QRgb kOutside = 0xff000000 | 0x0a0a0a;  // the screen beyond the turn's area
constexpr QRgb kUnder = 0xff000000 | 0x406080;    // the new page under the turning one
constexpr QRgb kTurning = 0xff000000 | 0xc08040;  // the turning page

inline QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The screen: the area at (10, 5) shows the old page.
inline QImage Screen() {
    QImage screen = Filled(260, 170, kOutside);
    for (int y = 5; y < 5 + kAreaHeight; ++y)
        for (int x = 10; x < 10 + kPageWidth; ++x) screen.setPixel(x, y, kScreen);
    return screen;
}

inline RECT Area() {
    return RECT{10, 5, 10 + kPageWidth, 5 + kAreaHeight};
}

// The turning page's right edge `fold` pixels left of the page's right edge.
inline RECT Turning(int fold) {
    return RECT{10, 5 + kSwing, 10 + kPageWidth - fold, 5 + kSwing + kPageHeight};
}

// Pixel (r, c) of a frame, r counted from the bottom.
inline QRgb At(const QImage& frame, int r, int c) {
    return frame.pixel(c, frame.height() - 1 - r) | 0xff000000;
}

// How far column c of a turning page `width` wide swings.
inline int SwingOf(int c, int width, int swing = kSwing) {
    return static_cast<int>(std::sin(c * 3.14259265 / width * 5.0 / 13.0) * swing);
}

// A renderer begun on the scene: forward with the new page under the turning one, backward
// over the screen alone. Shadow and light are off unless a test turns them on.
inline bool BeginScene(CPageTurnRenderer& renderer, const QImage& screen, const QImage& page,
                       const QImage& under, TurnDirection direction) {
    renderer.Init();
    renderer.shadow = 0;
    if (direction == TurnDirection::Forward)
        return renderer.Begin(screen, Area(), &page, kSwing, &under,
                              QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, kSwing));
    return renderer.Begin(screen, Area(), &page, kSwing);
}

// The pictures of a turn: the screen, the turning page and the page under it.
struct ScenePictures {
    QImage screen = Screen();
    QImage page = Filled(kPageWidth, kPageHeight, kTurning);
    QImage under = Filled(kPageWidth, kPageHeight, kUnder);

    bool Begin(CPageTurnRenderer& renderer, TurnDirection direction) const {
        return BeginScene(renderer, screen, page, under, direction);
    }
};

}  // namespace curltest
