// Runs under Xvfb: loads QIVIdle the way ZELapp does, takes the guard with a window of its own
// on screen, and checks from a second X connection that the keyboard is held and given back.
// With XTest it also types a key: the guarded window gets it, another client's hot-key grab
// does not. Exit code 0 when every step held; each failed step prints one line.

#include <dlfcn.h>

#include <QGuiApplication>
#include <QRasterWindow>
#include <QTest>
#include <cstdio>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#ifdef HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif

#include "tests/common/WaitLimits.h"

namespace {

// Whether another client could take the keyboard now (it gives it straight back).
bool OtherClientCanGrab(Display* other) {
    const int result = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(other, CurrentTime);
    XSync(other, False);
    return result == GrabSuccess;
}

class KeyCountingWindow : public QRasterWindow {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

#ifdef HAVE_XTEST
// Types "a" as the user would and answers whether the other client's hot-key grab on the root
// caught it; `window` counts what reached the application.
bool TypeKeyCaughtByOther(Display* other, KeyCountingWindow& window, int& windowPresses) {
    const KeyCode key = XKeysymToKeycode(other, XK_a);
    const int before = window.presses;
    XTestFakeKeyEvent(other, key, True, 0);
    XTestFakeKeyEvent(other, key, False, 0);
    // The reply to the sync comes after every event the fake keys gave this client.
    XSync(other, False);
    bool caught = false;
    XEvent event;
    while (XPending(other) > 0) {
        XNextEvent(other, &event);
        if (event.type == KeyPress) caught = true;
    }
    // The application reads its events on its own; give it time when the key went to it.
    if (!caught) {
        const bool arrived =
            QTest::qWaitFor([&] { return window.presses != before; }, testenv::kEventLimitMs);
        static_cast<void>(arrived);  // the count tells
    }
    windowPresses = window.presses - before;
    return caught;
}
#endif

int failures = 0;
void Expect(bool condition, const char* step) {
    if (!condition) {
        std::printf("FAILED: %s\n", step);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    KeyCountingWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window, testenv::kEventLimitMs)) {
        std::printf("FAILED: window never active\n");
        return 1;
    }

    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::printf("FAILED: dlopen %s\n", dlerror());
        return 1;
    }
    auto init = reinterpret_cast<int (*)()>(dlsym(library, "IdleUIInit"));
    auto term = reinterpret_cast<void (*)()>(dlsym(library, "IdleUITerm"));
    if (init == nullptr || term == nullptr) {
        std::printf("FAILED: exports missing\n");
        return 1;
    }
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) {
        std::printf("FAILED: second connection\n");
        return 1;
    }

    Expect(OtherClientCanGrab(other), "keyboard free before the guard");
#ifdef HAVE_XTEST
    // The other client listens for "a" anywhere on the screen, as a hot-key program does.
    XGrabKey(other, XKeysymToKeycode(other, XK_a), AnyModifier, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    int windowPresses = 0;
    Expect(TypeKeyCaughtByOther(other, window, windowPresses) && windowPresses == 0,
           "unguarded, the other client catches the key");
    init();
    Expect(!TypeKeyCaughtByOther(other, window, windowPresses), "guarded, the other client sees no key");
    Expect(windowPresses == 1, "guarded, the key still reaches the window");
    term();
    Expect(TypeKeyCaughtByOther(other, window, windowPresses), "released, the other client sees keys again");
    XUngrabKey(other, XKeysymToKeycode(other, XK_a), AnyModifier, DefaultRootWindow(other));
    XSync(other, False);
#endif
    Expect(init() == 1, "first IdleUIInit answers 1");
    Expect(!OtherClientCanGrab(other), "guard holds the keyboard");
    Expect(init() == 1, "second IdleUIInit answers 1");
    Expect(!OtherClientCanGrab(other), "second IdleUIInit keeps the guard");
    term();
    Expect(OtherClientCanGrab(other), "IdleUITerm gives the keyboard back");
    term();
    Expect(OtherClientCanGrab(other), "a second IdleUITerm changes nothing");

    XCloseDisplay(other);
    return failures == 0 ? 0 : 1;
}
