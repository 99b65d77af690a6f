#pragma once
// The state behind the two exports: at most one keyboard grab per process, taken on the GUI
// application's X11 connection. Call from the GUI thread only.

#include <string>

enum class KeyboardGuardState {
    Released,     // no guard held
    Held,         // the keyboard is grabbed
    Unavailable,  // the last attempt found no display that allows a grab
};

struct KeyboardGuardStatus {
    KeyboardGuardState state = KeyboardGuardState::Released;
    std::string reason;  // why the guard is unavailable; empty otherwise
};

// Grabs the keyboard unless a grab is held already; the answer tells what came of it.
KeyboardGuardStatus TakeKeyboardGuard();

// Releases a held grab; a guard that was never taken stays released.
void ReleaseKeyboardGuard();

KeyboardGuardStatus CurrentKeyboardGuard();
