#pragma once
// A program's windows as the desktop shows them: tied to the program's menu entry (the Wayland
// app id; X11 docks match the entry's StartupWMClass) and carrying the suite's icon, which every
// program holds in its own resources, so a received album shows it too.

#include <string>

// `program` is the program's own file name ("zelapp"), or the program a run speaks for (ZELapp's
// uninstall run: "uninstall"), whose class and icon the windows then carry; a program without a
// menu entry (a player) gets the icon alone. Call it once the application object exists, before
// the first window.
void ShowWindowsAsTheirEntry(const std::string& program);
