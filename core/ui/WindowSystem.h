#pragma once
// What the window system lets a program do with its own windows. An X11 window manager lets a
// program place its windows and cuts a window to its shape. A Wayland compositor does neither: it
// moves or resizes a window when the program asks it to during a press, and it shows all that a
// window drew, outside the window's shape too. XWayland runs X11 programs under such a compositor:
// its window manager may ignore a program's own moves (weston's does), and the compositor shows
// the whole window whatever its shape. Where a window manager offers to move, resize or maximize
// a window on request, the suite asks it, on X11 as on Wayland.

#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>

class QWidget;
class QWindow;

// The Qt platform plugin's name ("xcb", "wayland", "offscreen"), or the stand-in's.
QString WindowSystemName();
// The compositor places windows (any Wayland flavour of the plugin: "wayland-egl" too).
bool CompositorPlacesWindows();
// The X11 server is XWayland, whose windows a Wayland compositor shows.
bool RunsThroughXWayland();
// The window system cuts a window to its mask (X11); elsewhere, XWayland too, a shape only takes
// the input.
bool WindowSystemCutsShapes();
// The program draws the windows' title bars (a Wayland compositor leaves the decorations to the
// client); an X11 window manager draws its own, and offscreen nothing draws one.
bool ProgramDrawsTitleBars();
// The window manager maximizes a window on request, fitting it to the area it leaves free: a
// Wayland compositor, and an X11 manager that names the maximized states in _NET_SUPPORTED.
bool WindowManagerMaximizes();
// X11 lets a program grab the pointer for a window of its own; Wayland lets popups alone grab it
// (a press holds the pointer for its window until the release anyway).
bool WindowSystemGrantsPointerGrabs();

// Asks the window manager to move `window` with the pointer (`edges` empty) or to resize it from
// those edges, for the press now held: a Wayland compositor, or an X11 manager that offers
// _NET_WM_MOVERESIZE. False when it cannot: the program then moves the window itself.
bool AskWindowManagerToMove(QWidget& window, Qt::Edges edges = {});

// Tests try one window system's ways on another.
using SystemMoveRequest = std::function<bool(QWindow& window, Qt::Edges edges)>;
struct WindowSystemStandIn {
    QString name = {};                  // stands for the running platform; empty: the platform's own
    SystemMoveRequest systemMove = {};  // answers AskWindowManagerToMove; none refuses
    bool managerMaximizes = true;       // an X11 manager offers the maximized states
    bool xwayland = false;              // the X11 server is XWayland
};
void StandInWindowSystemAs(WindowSystemStandIn standIn);
inline void StandInWindowSystem(const QString& name, SystemMoveRequest systemMove = {}) {
    StandInWindowSystemAs(WindowSystemStandIn{name, std::move(systemMove)});
}
