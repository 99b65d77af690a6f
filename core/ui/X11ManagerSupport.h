#pragma once
// What the running X11 window manager says it does, read from the root window's _NET_SUPPORTED
// (the freedesktop window manager hints). Kept apart: Xlib's names must not meet the rest of the
// user-interface code.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QObject;

// Whether a live manager names every one of `atoms`; false where the program does not run on X11
// or no manager claims anything. Read each time: a manager may be replaced while the program runs,
// and one that ended leaves its root properties behind: only a manager whose check window
// (_NET_SUPPORTING_WM_CHECK) still names itself is there to act on them.
bool X11ManagerSupports(std::initializer_list<const char*> atoms);

// Whether the X server holds `window` maximized in both directions (its _NET_WM_STATE), as the
// manager last set it; nothing where the program does not run on X11.
std::optional<bool> X11WindowMaximized(unsigned long window);

// Calls `changed` (after the event) each time the X server tells that `window`'s _NET_WM_STATE
// changed, for as long as the answer lives: Qt reports a state only when it differs from the one
// it saw last, and a manager's quick maximize and restore may come as none. Nothing where the
// program does not run on X11.
std::unique_ptr<QObject> WatchX11WindowState(unsigned long window, std::function<void()> changed);
