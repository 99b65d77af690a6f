#pragma once
// What the running X11 window manager says it does, read from the root window's _NET_SUPPORTED
// (the freedesktop window manager hints). Kept apart: Xlib's names must not meet the rest of the
// user-interface code.

#include <cstdint>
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

// What the X server last told of a window the manager may resize: its size as the last
// ConfigureNotify gave it (invalid until one came). Qt may fold a manager's quick resize and
// restore into none, or deliver them after the state change that followed them.
struct X11WindowReport {
    int width = -1;
    int height = -1;
    // The server's sequence at the last change of _NET_WM_STATE; nothing until one came.
    std::optional<uint32_t> stateChangedAt;
};

// A mark in the program's stream of requests to the X server: a change the server told of after
// it took this request, and so after every request sent before it, CameAfter the mark. Nothing
// where the program does not run on X11.
std::optional<uint32_t> X11RequestMark();
bool CameAfter(uint32_t sequence, uint32_t mark);

// Calls `changed` (after the event) each time the X server tells that `window`'s _NET_WM_STATE
// changed or its size was set, for as long as the answer lives, with what the server last told:
// Qt reports a state only when it differs from the one it saw last, and a manager's quick
// maximize and restore may come as none. Nothing where the program does not run on X11.
std::unique_ptr<QObject> WatchX11WindowState(unsigned long window,
                                             std::function<void(X11WindowReport)> changed);
