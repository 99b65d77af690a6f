#pragma once
// Where a window shows on a desktop whose compositor places the windows (Wayland): a program's
// own placing goes unheard there, so a window stays at the corner the compositor gave it and
// grows from it, unless the compositor sized it itself (maximized, full screen).

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace testenv {

// `window` as shown; `givenCorner` is where the compositor put it. Where the program places its
// windows (X11) the window is where it says.
inline QRect ShownWindowRect(const QWidget& window, bool compositorPlaces, QPoint givenCorner) {
    if (!compositorPlaces || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return window.geometry();
    return QRect(givenCorner, window.size());
}

// The rectangle of `inside`, a widget of `window`, as shown.
inline QRect ShownRect(const QWidget& window, const QWidget& inside, bool compositorPlaces,
                       QPoint givenCorner) {
    const QPoint corner = ShownWindowRect(window, compositorPlaces, givenCorner).topLeft();
    return QRect(corner + inside.mapTo(&window, QPoint(0, 0)), inside.size());
}

}  // namespace testenv
