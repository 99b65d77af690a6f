#include "core/ui/X11ManagerSupport.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

// Xlib as Qt's X11 plugin loaded it: the programs do not link it themselves, so a player names
// no library more than it needs where it runs on Wayland.
struct LoadedXlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;

    LoadedXlib() {
        internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(RTLD_DEFAULT, "XInternAtom"));
        getWindowProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(&XFree)>(dlsym(RTLD_DEFAULT, "XFree"));
    }
    bool Usable() const { return internAtom && getWindowProperty && free; }
};

}  // namespace

bool X11ManagerSupports(std::initializer_list<const char*> atoms) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    static const LoadedXlib xlib;
    if (!display || !xlib.Usable())
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom supported = xlib.internAtom(display, "_NET_SUPPORTED", False);
    if (xlib.getWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                               &format, &count, &remaining, &data) != Success ||
        !data)
        return false;
    const auto* listed = reinterpret_cast<const Atom*>(data);
    bool all = type == XA_ATOM && format == 32;
    for (const char* name : atoms) {
        const Atom wanted = xlib.internAtom(display, name, False);
        bool found = false;
        for (unsigned long i = 0; i < count && !found; ++i) found = listed[i] == wanted;
        all = all && found;
    }
    xlib.free(data);
    return all;
}
