#pragma once
// How the album backdrop is made on this window system. Where a program may stack and place its
// own windows (X11), the backdrop is a full-screen window of its own kept below the album window.
// Wayland lets a program do neither: a separate backdrop window may come up above the album or
// on another output. There the album window itself goes full-screen and paints the backdrop
// colour round the book.

#include <QString>

#include <optional>

enum class BackdropForm { SeparateWindow, PaintedRound };

// The form for a Qt platform plugin name ("xcb", "wayland", "wayland-egl", "offscreen").
BackdropForm BackdropFormFor(const QString& platformName);
// The form of this process: the running platform's, unless one was forced.
BackdropForm CurrentBackdropForm();
// Forces a form whatever the platform, so the painted form can be tried where windows can be
// placed; nullopt gives the choice back to the platform.
void ForceBackdropForm(std::optional<BackdropForm> form);
