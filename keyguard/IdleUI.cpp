/*
 * Maps the two plain C exports onto taking and releasing the keyboard guard.
 */
#include "keyguard/IdleUI.h"

#include "keyguard/KeyboardGuard.h"

extern "C" int IdleUIInit() {
    TakeKeyboardGuard();
    return 1;
}

extern "C" void IdleUITerm() {
    ReleaseKeyboardGuard();
}
