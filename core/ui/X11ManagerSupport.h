#pragma once
// What the running X11 window manager says it does, read from the root window's _NET_SUPPORTED
// (the freedesktop window manager hints). Kept apart: Xlib's names must not meet the rest of the
// user-interface code.

#include <initializer_list>

// Whether the manager names every one of `atoms`; false where the program does not run on X11 or
// no manager claims anything. Read each time: a manager may be replaced while the program runs.
bool X11ManagerSupports(std::initializer_list<const char*> atoms);
