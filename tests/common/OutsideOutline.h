#pragma once
// What a skinned window shows outside its outline, counted on what it drew for the window system
// (a grab, not a fresh rendering): where windows are not cut (offscreen, Wayland, and X11 shown
// by a Wayland compositor through XWayland), the pixels there are the program's own, and none may
// be the skin's mask colour. What the window draws there is transparent: counted on a rendering
// of the window with its translucency (the offscreen window system keeps no transparency).

#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QWidget>

namespace testenv {

// The skins' mask colour: what lies in it is cut away from the window.
constexpr QRgb kSkinMaskColour = qRgb(255, 0, 0);

struct OutsideOutline {
    int pixels = 0;        // that lie outside the window's mask
    int maskColoured = 0;  // of those, in the skin's mask colour
    int opaque = 0;        // of those, drawn not wholly transparent
};

// Counts over the window as it is shown now (its mask is the outline).
inline OutsideOutline CountOutsideOutline(QWidget& window) {
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const QImage drawn = window.grab().toImage();
    const QRegion outline = window.mask();
    OutsideOutline counted;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (outline.contains(QPoint(x, y)))
                continue;
            ++counted.pixels;
            counted.maskColoured += (shown.pixel(x, y) | 0xFF000000) == kSkinMaskColour;
            counted.opaque += x < drawn.width() && y < drawn.height() && qAlpha(drawn.pixel(x, y)) != 0;
        }
    return counted;
}

}  // namespace testenv
