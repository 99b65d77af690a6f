// Runs under Xvfb: loads QIVIdle the way ZELapp does, takes the guard with a window of its own
// on screen, and checks from a second X connection that the keyboard is held and given back.
// Exit code 0 when every step held; each failed step prints one line.

#include <dlfcn.h>

#include <QGuiApplication>
#include <QRasterWindow>
#include <QTest>
#include <cstdio>

#include <X11/Xlib.h>

namespace {

// Whether another client could take the keyboard now (it gives it straight back).
bool OtherClientCanGrab(Display* other) {
    const int result = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(other, CurrentTime);
    XSync(other, False);
    return result == GrabSuccess;
}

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
    QRasterWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("FAILED: window never exposed\n");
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
