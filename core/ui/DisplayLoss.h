#pragma once
// The display connection breaking under a running program (the X server gone with the session,
// or killed): Qt's X11 support reports the break and ends the process at once with exit(1), so
// no event loop runs again and no window can be shown. What the program must still do to its
// files is done in that moment, by an act named here.

#include <functional>

// `lastAct` runs once, when the break is reported and before the process ends, on the thread
// that met the break. One act is kept; an empty one removes it. Without an X11 display
// (offscreen, another platform) nothing is watched.
void SetDisplayLossAct(std::function<void()> lastAct);

// True once the display connection is known to be broken: from then on no window is made.
bool DisplayLost();
