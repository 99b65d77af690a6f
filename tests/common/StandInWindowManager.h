#pragma once
// A small X11 window manager for a test's private display: it maps and configures windows as
// their programs ask, claims in _NET_SUPPORTED the requests it names, and records the
// _NET_WM_MOVERESIZE requests windows send it (a real manager would then move the window with the
// pointer). Where it claims the maximized states it maximizes as openbox does: the window is
// fitted to the screen and its own place kept, the program's own moves and sizes are refused
// while it stays maximized, and a restore, asked by the program or the manager's own
// (RestoreFromManager: a title's double-click, a key), gives back the place it kept. Header only:
// more than one test program may use it. Link X11.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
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
        m_state = XInternAtom(m_display, "_NET_WM_STATE", False);
        m_maximizedStates[0] = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        m_maximizedStates[1] = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        m_maximizes = std::find(supported.begin(), supported.end(), "_NET_WM_STATE_MAXIMIZED_VERT") != supported.end();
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

    // The manager's own restore of `window`, as a double-click on its title or a key would ask.
    void RestoreFromManager(unsigned long window) {
        {
            std::lock_guard hold(m_lock);
            m_restores.push_back(window);
        }
        const char wake = 0;
        (void)!write(m_wake[1], &wake, 1);
    }
    // The next maximize asked is held unanswered until AnswerHeldMaximizeWithRestore(), which
    // maximizes and at once restores the window, both in one breath (a restore key pressed as
    // the maximize lands): the program sees them only after both are done, its events folded.
    void HoldNextMaximize() { m_holdMaximize = true; }
    void AnswerHeldMaximizeWithRestore() {
        {
            std::lock_guard hold(m_lock);
            m_answerHeld = true;
        }
        const char wake = 0;
        (void)!write(m_wake[1], &wake, 1);
    }
    bool IsMaximized(unsigned long window) {
        std::lock_guard hold(m_lock);
        return m_kept.count(window) != 0;
    }

private:
    static int& LastError() {
        static int error = 0;
        return error;
    }

    void Run() {
        pollfd watched[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        while (!m_stop) {
            if (watched[1].revents & POLLIN) {
                char drained[16];
                (void)!read(m_wake[0], drained, sizeof drained);
            }
            std::vector<unsigned long> restores;
            bool answerHeld = false;
            {
                std::lock_guard hold(m_lock);
                restores.swap(m_restores);
                std::swap(answerHeld, m_answerHeld);
            }
            for (const unsigned long window : restores) Restore(window);
            if (answerHeld && m_heldMaximize) {
                Maximize(m_heldMaximize);
                Restore(m_heldMaximize);
                m_heldMaximize = 0;
            }
            XFlush(m_display);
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
            // Granted as asked: this manager lets programs place their own windows, unless
            // maximized, where the program is told the place it keeps.
            const XConfigureRequestEvent& asked = event.xconfigurerequest;
            if (IsMaximized(asked.window)) {
                TellPlace(asked.window);
                break;
            }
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
            if (event.xclient.message_type == m_state && m_maximizes)
                ChangeState(event.xclient);
            break;
        default: break;
        }
        XFlush(m_display);
    }

    // _NET_WM_STATE: 0 removes, 1 adds, 2 toggles the states named in l[1] and l[2].
    void ChangeState(const XClientMessageEvent& asked) {
        bool names = false;
        for (const int i : {1, 2})
            for (const Atom state : m_maximizedStates) names = names || static_cast<Atom>(asked.data.l[i]) == state;
        if (!names)
            return;
        const bool maximized = IsMaximized(asked.window);
        const bool maximize = asked.data.l[0] == 2 ? !maximized : asked.data.l[0] == 1;
        // A maximize held stays unanswered however often it is asked again.
        if (maximize && (asked.window == m_heldMaximize || (!maximized && m_holdMaximize.exchange(false))))
            m_heldMaximize = asked.window;
        else if (maximize && !maximized)
            Maximize(asked.window);
        else if (!maximize && maximized)
            Restore(asked.window);
    }

    void Maximize(Window window) {
        XWindowAttributes own{};
        if (!XGetWindowAttributes(m_display, window, &own))
            return;
        {
            std::lock_guard hold(m_lock);
            m_kept[window] = {own.x, own.y, own.width, own.height};
        }
        const Screen* screen = DefaultScreenOfDisplay(m_display);
        // As openbox: the size first, then the state that names it.
        XMoveResizeWindow(m_display, window, 0, 0, static_cast<unsigned>(WidthOfScreen(screen)),
                          static_cast<unsigned>(HeightOfScreen(screen)));
        XChangeProperty(m_display, window, m_state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_maximizedStates), 2);
    }

    void Restore(Window window) {
        Place kept;
        {
            std::lock_guard hold(m_lock);
            const auto found = m_kept.find(window);
            if (found == m_kept.end())
                return;
            kept = found->second;
            m_kept.erase(found);
        }
        XMoveResizeWindow(m_display, window, kept.x, kept.y, static_cast<unsigned>(kept.width),
                          static_cast<unsigned>(kept.height));
        XChangeProperty(m_display, window, m_state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
    }

    // A refused configure request is answered with the window's place as it stands (ICCCM 4.1.5).
    void TellPlace(Window window) {
        XWindowAttributes now{};
        if (!XGetWindowAttributes(m_display, window, &now))
            return;
        XEvent told{};
        told.xconfigure.type = ConfigureNotify;
        told.xconfigure.display = m_display;
        told.xconfigure.event = window;
        told.xconfigure.window = window;
        told.xconfigure.x = now.x;
        told.xconfigure.y = now.y;
        told.xconfigure.width = now.width;
        told.xconfigure.height = now.height;
        XSendEvent(m_display, window, False, StructureNotifyMask, &told);
    }

    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };

    Display* m_display = nullptr;
    int m_wake[2] = {-1, -1};
    Atom m_moveResize = 0;
    Atom m_state = 0;
    Atom m_maximizedStates[2] = {0, 0};
    bool m_maximizes = false;
    std::map<unsigned long, Place> m_kept;  // the maximized windows' own places
    std::vector<unsigned long> m_restores;
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_holdMaximize{false};
    bool m_answerHeld = false;        // under m_lock
    unsigned long m_heldMaximize = 0;  // the manager's thread only
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<MoveResizeRequest> m_requests;
};

}  // namespace testenv
