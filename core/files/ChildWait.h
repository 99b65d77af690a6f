#pragma once
// Waiting for a started program on the GUI thread without freezing the screen: a worker waits
// for the end while the GUI thread runs a local event loop that paints and runs timers but
// takes no keyboard or mouse input, so the user cannot start a second edit meanwhile.

#include "platform/Process.h"

// Returns once the program ended.
void WaitForChildKeepingPaint(platform::ChildProcess& child);
