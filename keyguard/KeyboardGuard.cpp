#include "keyguard/KeyboardGuard.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <X11/Xlib.h>

namespace {

Q_LOGGING_CATEGORY(lcKeyGuard, "mnemora.keyguard")

// The process's one guard; the display is the application's, never closed here.
struct HeldGrab {
    Display* display = nullptr;
};

HeldGrab g_grab;
KeyboardGuardStatus g_status;

KeyboardGuardStatus Unavailable(const char* reason) {
    qCInfo(lcKeyGuard, "keyboard guard unavailable: %s", reason);
    return {KeyboardGuardState::Unavailable, reason};
}

// The application's own X11 connection: a grab on another connection would take the keys away
// from the application's windows too.
Display* ApplicationDisplay() {
    if (qGuiApp == nullptr) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

// The active window when the application has one on screen, else the root: with owner events
// the application's windows receive their keys either way, and the root is always viewable.
Window GrabWindow(Display* display) {
    QWindow* active = QGuiApplication::focusWindow();
    if (active != nullptr && active->isExposed()) return static_cast<Window>(active->winId());
    return DefaultRootWindow(display);
}

const char* GrabFailure(int result) {
    switch (result) {
        case AlreadyGrabbed: return "another client holds the keyboard";
        case GrabNotViewable: return "the window to grab for is not viewable";
        case GrabFrozen: return "the keyboard is frozen by another grab";
        case GrabInvalidTime: return "the grab time is invalid";
        default: return "the X server refused the grab";
    }
}

}  // namespace

KeyboardGuardStatus TakeKeyboardGuard() {
    if (g_status.state == KeyboardGuardState::Held) return g_status;
    if (qGuiApp == nullptr) return g_status = Unavailable("no GUI application is running");
    Display* display = ApplicationDisplay();
    if (display == nullptr) return g_status = Unavailable("the display allows no keyboard grab");

    const int result = XGrabKeyboard(display, GrabWindow(display), True, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (result != GrabSuccess) {
        // The active window may not be mapped yet; the root always is.
        const int rootResult = result == GrabNotViewable
                                   ? XGrabKeyboard(display, DefaultRootWindow(display), True,
                                                   GrabModeAsync, GrabModeAsync, CurrentTime)
                                   : result;
        if (rootResult != GrabSuccess) return g_status = Unavailable(GrabFailure(rootResult));
    }
    g_grab.display = display;
    return g_status = {KeyboardGuardState::Held, {}};
}

void ReleaseKeyboardGuard() {
    if (g_grab.display != nullptr) {
        XUngrabKeyboard(g_grab.display, CurrentTime);
        // Done when this returns: the next program to want the keyboard must find it free.
        XSync(g_grab.display, False);
    }
    g_grab = {};
    g_status = {};
}

KeyboardGuardStatus CurrentKeyboardGuard() {
    return g_status;
}
