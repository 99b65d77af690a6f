#include "core/ui/X11ManagerSupport.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <vector>

namespace {

// Xlib as Qt's X11 plugin loaded it: the programs do not link it themselves, so a player names
// no library more than it needs where it runs on Wayland. Qt's plugin answers Xlib's errors
// (a window gone between two requests) without ending the program.
struct LoadedXlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&xcb_no_operation) noOperation = nullptr;

    LoadedXlib() {
        internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(RTLD_DEFAULT, "XInternAtom"));
        getWindowProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(&XFree)>(dlsym(RTLD_DEFAULT, "XFree"));
        noOperation = reinterpret_cast<decltype(&xcb_no_operation)>(dlsym(RTLD_DEFAULT, "xcb_no_operation"));
    }
    bool Usable() const { return internAtom && getWindowProperty && free; }
};

const LoadedXlib& Xlib() {
    static const LoadedXlib xlib;
    return xlib;
}

// Qt's X11 connection; none where the program does not run on X11.
const QNativeInterface::QX11Application* ProgramX11() {
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

Display* ProgramDisplay() {
    const auto* x11 = ProgramX11();
    Display* display = x11 ? x11->display() : nullptr;
    return display && Xlib().Usable() ? display : nullptr;
}

// The 32-bit values of `window`'s property `name` of `type`; empty where it has none, or the
// window is gone.
std::vector<unsigned long> ReadList(Display* display, Window window, const char* name, Atom type) {
    Atom found = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = Xlib().internAtom(display, name, False);
    std::vector<unsigned long> values;
    if (Xlib().getWindowProperty(display, window, property, 0, 4096, False, type, &found, &format, &count,
                                 &remaining, &data) != Success ||
        !data)
        return values;
    if (found == type && format == 32) {
        const auto* listed = reinterpret_cast<const unsigned long*>(data);
        values.assign(listed, listed + count);
    }
    Xlib().free(data);
    return values;
}

// The freedesktop hints' proof of a running manager: the root names a child window of the
// manager's, which names itself. The window goes with the manager's connection.
bool ManagerIsLive(Display* display) {
    const char* check = "_NET_SUPPORTING_WM_CHECK";
    const std::vector<unsigned long> named = ReadList(display, DefaultRootWindow(display), check, XA_WINDOW);
    if (named.size() != 1 || named.front() == None)
        return false;
    const std::vector<unsigned long> itself = ReadList(display, named.front(), check, XA_WINDOW);
    return itself.size() == 1 && itself.front() == named.front();
}

bool Lists(const std::vector<unsigned long>& listed, Display* display, const char* name) {
    const Atom wanted = Xlib().internAtom(display, name, False);
    for (const unsigned long atom : listed)
        if (atom == wanted)
            return true;
    return false;
}

}  // namespace

bool X11ManagerSupports(std::initializer_list<const char*> atoms) {
    Display* display = ProgramDisplay();
    if (!display || !ManagerIsLive(display))
        return false;
    const std::vector<unsigned long> listed =
        ReadList(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM);
    if (listed.empty())
        return false;
    for (const char* name : atoms)
        if (!Lists(listed, display, name))
            return false;
    return true;
}

std::optional<uint32_t> X11RequestMark() {
    const auto* x11 = ProgramX11();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !Xlib().noOperation)
        return std::nullopt;
    return Xlib().noOperation(connection).sequence;
}

bool CameAfter(uint32_t sequence, uint32_t mark) {
    // Sequences wrap round: the nearer way from the mark tells.
    return static_cast<uint32_t>(sequence - mark) < 0x80000000u;
}

std::optional<bool> X11WindowMaximized(unsigned long window) {
    Display* display = ProgramDisplay();
    if (!display)
        return std::nullopt;
    const std::vector<unsigned long> states = ReadList(display, window, "_NET_WM_STATE", XA_ATOM);
    return Lists(states, display, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           Lists(states, display, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

namespace {

// Qt's X11 plugin hands each event to the application's native filters before it handles it,
// in the order the server sent them.
class StateWatch : public QObject, public QAbstractNativeEventFilter {
public:
    StateWatch(unsigned long window, unsigned long atom, std::function<void(X11WindowReport)> changed)
        : m_window(window), m_atom(atom), m_changed(std::move(changed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StateWatch() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_PROPERTY_NOTIFY) {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (notify->window != m_window || notify->atom != m_atom)
                return false;
            m_report.stateChangedAt = event->full_sequence;
        } else if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto* notify = static_cast<const xcb_configure_notify_event_t*>(message);
            if (notify->window != m_window)
                return false;
            m_report.width = notify->width;
            m_report.height = notify->height;
        } else {
            return false;
        }
        QTimer::singleShot(0, this, [this] { m_changed(m_report); });
        return false;
    }

private:
    unsigned long m_window;
    unsigned long m_atom;
    std::function<void(X11WindowReport)> m_changed;
    X11WindowReport m_report;
};

}  // namespace

std::unique_ptr<QObject> WatchX11WindowState(unsigned long window,
                                             std::function<void(X11WindowReport)> changed) {
    Display* display = ProgramDisplay();
    if (!display || !QCoreApplication::instance())
        return nullptr;
    return std::make_unique<StateWatch>(window, Xlib().internAtom(display, "_NET_WM_STATE", False),
                                        std::move(changed));
}
