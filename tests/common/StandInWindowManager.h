#pragma once
// A small X11 window manager for a test's private display: it maps and configures windows as
// their programs ask, claims in _NET_SUPPORTED the requests it names, and records the
// _NET_WM_MOVERESIZE requests windows send it (a real manager would then move the window with the
// pointer). Header only: more than one test program may use it. Link X11.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testenv {

class StandInWindowManager {
public:
    struct MoveResizeRequest {
        unsigned long window = 0;
        long direction = -1;  // 8 moves; 0 to 7 resize from an edge or corner
    };

    // Manages `display`'s screen, claiming the EWMH atoms in `supported`. Start programs after it
    // is Running(): they read what their manager supports when they connect.
    StandInWindowManager(const std::string& display, const std::vector<std::string>& supported) {
        XSetErrorHandler([](Display*, XErrorEvent* error) {
            LastError() = error->error_code;
            return 0;
        });
        m_display = XOpenDisplay(display.c_str());
        if (!m_display || pipe(m_wake) != 0)
            return;
        const Window root = DefaultRootWindow(m_display);
        LastError() = 0;
        XSelectInput(m_display, root, SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(m_display, False);
        if (LastError() != 0)
            return;  // another manager runs there
        std::vector<Atom> atoms;
        for (const std::string& name : supported) atoms.push_back(XInternAtom(m_display, name.c_str(), False));
        XChangeProperty(m_display, root, XInternAtom(m_display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        const Window check = XCreateSimpleWindow(m_display, root, -1, -1, 1, 1, 0, 0, 0);
        const Atom checkAtom = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        for (const Window holder : {root, check})
            XChangeProperty(m_display, holder, checkAtom, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&check), 1);
        m_moveResize = XInternAtom(m_display, "_NET_WM_MOVERESIZE", False);
        XSync(m_display, False);
        m_running = true;
        m_thread = std::thread([this] { Run(); });
    }

    ~StandInWindowManager() {
        if (m_thread.joinable()) {
            m_stop = true;
            const char wake = 0;
            (void)!write(m_wake[1], &wake, 1);
            m_thread.join();
        }
        if (m_display)
            XCloseDisplay(m_display);
        for (const int end : m_wake)
            if (end >= 0)
                close(end);
    }
    StandInWindowManager(const StandInWindowManager&) = delete;
    StandInWindowManager& operator=(const StandInWindowManager&) = delete;

    bool Running() const { return m_running; }

    std::vector<MoveResizeRequest> MoveResizeRequests() {
        std::lock_guard hold(m_lock);
        return m_requests;
    }

private:
    static int& LastError() {
        static int error = 0;
        return error;
    }

    void Run() {
        pollfd watched[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        while (!m_stop) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                Handle(event);
            }
            poll(watched, 2, 1000);
        }
    }

    void Handle(const XEvent& event) {
        switch (event.type) {
        case MapRequest: XMapWindow(m_display, event.xmaprequest.window); break;
        case ConfigureRequest: {
            // Granted as asked: this manager lets programs place their own windows.
            const XConfigureRequestEvent& asked = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = asked.x;
            changes.y = asked.y;
            changes.width = asked.width;
            changes.height = asked.height;
            changes.border_width = asked.border_width;
            changes.sibling = asked.above;
            changes.stack_mode = asked.detail;
            XConfigureWindow(m_display, asked.window, static_cast<unsigned>(asked.value_mask), &changes);
            break;
        }
        case ClientMessage:
            if (event.xclient.message_type == m_moveResize) {
                std::lock_guard hold(m_lock);
                m_requests.push_back({event.xclient.window, event.xclient.data.l[2]});
            }
            break;
        default: break;
        }
        XFlush(m_display);
    }

    Display* m_display = nullptr;
    int m_wake[2] = {-1, -1};
    Atom m_moveResize = 0;
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<MoveResizeRequest> m_requests;
};

}  // namespace testenv
