/*
 * Reads a player's windows off a private X display and drives its pointer, using xdotool run
 * through testenv::OnDisplay and, for the window shape, a direct Xlib connection. ShownWindow
 * lists the visible windows of a process and asks WindowGeometry for each one, keeping the
 * largest. BookOnScreen turns that window's shape extents into screen coordinates, so its
 * rectangles are in the same space as the points PointerDrag and PointerClick take. Each call
 * starts its own tool or connection, and nothing is kept between calls.
 */
#include "tests/players/PlayerOnDisplay.h"

#include <cstring>
#include <sstream>

#include "tests/common/ShownIdentity.h"

// Xlib's names (Bool, Status) after every Qt header.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace playertest {

// Parses xdotool's --shell output, whose lines look like "X=40" or "WIDTH=337". Any key the tool
// does not print stays 0, so a window it cannot describe gives an empty rectangle.
QRect WindowGeometry(const std::string& display, unsigned long window) {
    std::istringstream shell(
        testenv::OnDisplay(display, "xdotool", {"getwindowgeometry", "--shell", QString::number(window)}));
    int x = 0, y = 0, width = 0, height = 0;
    for (std::string line; std::getline(shell, line);) {
        const auto value = [&](const char* name) {
            // Returns -1 when the line starts with another key, so each line sets only its own
            // field: "Y=120" sets y to 120 and leaves x, width and height as they were.
            return line.rfind(name, 0) == 0 ? std::stoi(line.substr(strlen(name))) : -1;
        };
        if (const int v = value("X="); v >= 0) x = v;
        if (const int v = value("Y="); v >= 0) y = v;
        if (const int v = value("WIDTH="); v >= 0) width = v;
        if (const int v = value("HEIGHT="); v >= 0) height = v;
    }
    return QRect(x, y, width, height);
}

// Keeps the process's visible window with the largest area. A later window replaces the kept one
// only when it is strictly larger, so of two equal windows the first listed wins. With no window
// found, the result keeps window 0 and an empty geometry.
WindowPlace ShownWindow(const std::string& display, pid_t pid) {
    WindowPlace largest;
    std::istringstream windows(
        testenv::OnDisplay(display, "xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)}));
    for (std::string line; std::getline(windows, line);) {
        const unsigned long window = std::stoul(line);
        const QRect geometry = WindowGeometry(display, window);
        if (geometry.width() * geometry.height() > largest.geometry.width() * largest.geometry.height())
            largest = {window, geometry};
    }
    return largest;
}

// Opens an Xlib connection of its own because the shape extension is queried directly. Returns an
// empty rectangle when the display cannot be opened.
QRect BookOnScreen(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return {};
    QRect book;
    Window child = 0;
    int x = 0, y = 0;
    Bool shaped = False, clipShaped = False;
    int sx = 0, sy = 0, cx = 0, cy = 0;
    unsigned sw = 0, sh = 0, cw = 0, ch = 0;
    // The window's origin is moved into root coordinates, then the shape's extents, which are
    // relative to the window, are added. A window at (100, 50) whose extents start at (4, 2) and
    // measure 329 x 250 gives QRect(104, 52, 329, 250). A window without a shape leaves the result
    // empty.
    if (XTranslateCoordinates(connection, window, DefaultRootWindow(connection), 0, 0, &x, &y, &child) &&
        XShapeQueryExtents(connection, window, &shaped, &sx, &sy, &sw, &sh, &clipShaped, &cx, &cy, &cw, &ch) &&
        shaped)
        book = QRect(x + sx, y + sy, static_cast<int>(sw), static_cast<int>(sh));
    // Reached on every path after a successful open, including when either query fails.
    XCloseDisplay(connection);
    return book;
}

// Presses button 1 at `from` and moves to from + by in four equal steps, so the player gets
// several motion events rather than one jump. With by = (80, 0) the pointer passes x + 20, x + 40,
// x + 60 and x + 80.
void PointerDrag(const std::string& display, QPoint from, QPoint by) {
    const auto tool = [&](const QStringList& arguments) { testenv::OnDisplay(display, "xdotool", arguments); };
    tool({"mousemove", QString::number(from.x()), QString::number(from.y())});
    tool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) {
        // QPoint's division rounds each coordinate, and step 4 lands exactly on from + by.
        const QPoint at = from + by * step / 4;
        tool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    tool({"mouseup", "1"});
}

// The move and the click go in a single xdotool invocation.
void PointerClick(const std::string& display, QPoint at, int button) {
    testenv::OnDisplay(display, "xdotool",
                       {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                        QString::number(button)});
}

}  // namespace playertest
