#pragma once
// A player program seen from outside on a private X display: its windows as the X server holds
// them, and the pointer of the server's test extension (xdotool). For the tests that run a player
// under a window manager, stand-in or real.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>
#include <sys/types.h>

namespace playertest {

struct WindowPlace {
    unsigned long window = 0;
    QRect geometry;
};

// Where a window is, as the X server holds it.
QRect WindowGeometry(const std::string& display, unsigned long window);

// The player's main window (its largest shown one: a page turn shows a strip below the book) and
// where it is.
WindowPlace ShownWindow(const std::string& display, pid_t pid);

// The book on the screen: the bounding box of the window's shape, which the player cuts to the
// book's outline, and within a maximized window to the book alone. Empty while the window has no
// shape: a player's window shown without its outline shows whole, which it never should.
QRect BookOnScreen(const std::string& display, unsigned long window);

// A left-button drag on the display's pointer from `from` (screen coordinates) by `by`.
void PointerDrag(const std::string& display, QPoint from, QPoint by);
// A click of `button` at `at` (screen coordinates).
void PointerClick(const std::string& display, QPoint at, int button = 1);

}  // namespace playertest
