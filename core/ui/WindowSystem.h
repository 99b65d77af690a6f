#pragma once
// What the window system lets a program do with its own windows. An X11 window manager lets a
// program place its windows and cuts a window to its shape. A Wayland compositor does neither: it
// moves or resizes a window when the program asks it to during a press, and it shows all that a
// window drew, outside the window's shape too.

#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>

class QWidget;
class QWindow;

// The Qt platform plugin's name ("xcb", "wayland", "offscreen"), or the stand-in's.
QString WindowSystemName();
// The compositor places windows (any Wayland flavour of the plugin: "wayland-egl" too).
bool CompositorPlacesWindows();
// The window system cuts a window to its mask (X11); elsewhere a shape only takes the input.
bool WindowSystemCutsShapes();

// Asks the compositor to move `window` with the pointer (`edges` empty) or to resize it from
// those edges, for the press now held; false when it cannot.
bool AskCompositorToMove(QWidget& window, Qt::Edges edges = {});

// Tests try one window system's ways on another: `name` stands for the running platform, and
// `systemMove` answers the requests AskCompositorToMove makes. An empty name gives both back.
using SystemMoveRequest = std::function<bool(QWindow& window, Qt::Edges edges)>;
void StandInWindowSystem(const QString& name, SystemMoveRequest systemMove = {});
