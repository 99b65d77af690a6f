#include "platform/FirstWindowSignal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

// Waits for the first window that becomes exposed, lets it paint, tells once, and removes itself.
class FirstWindowWatcher : public QObject {
public:
    FirstWindowWatcher(QObject* parent, int fd) : QObject(parent), m_fd(fd) {}

    void HoldFor(QWindow* window) { m_heldFor = window; }
    bool Held() const { return !m_heldFor.isNull() && m_fd >= 0; }
    void Tell() {
        if (m_fd < 0)
            return;
        const char byte = 1;
        (void)!write(m_fd, &byte, 1);
        close(m_fd);
        m_fd = -1;
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || m_fd < 0 || m_delivering)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed() || window == m_heldFor)
            return false;
        // The window handles its expose here and now, painting its contents: the byte goes out
        // when the user sees the window, not when the system merely offers it.
        m_delivering = true;
        QCoreApplication::sendEvent(window, event);
        m_delivering = false;
        Tell();
        return true;
    }

private:
    int m_fd;
    bool m_delivering = false;
    QPointer<QWindow> m_heldFor;
};

QPointer<FirstWindowWatcher>& Watcher() {
    static QPointer<FirstWindowWatcher> watcher;
    return watcher;
}

}  // namespace

void SignalFirstWindowWhenAsked(QCoreApplication& application) {
    const char* given = std::getenv(kFirstWindowFdVariable);
    if (!given || !*given)
        return;
    char* end = nullptr;
    const long fd = std::strtol(given, &end, 10);
    if (*end != '\0' || fd < 3 || fd > 1023)
        return;
    // The descriptor is for this program alone, not for the programs it starts.
    unsetenv(kFirstWindowFdVariable);
    Watcher() = new FirstWindowWatcher(&application, static_cast<int>(fd));
    application.installEventFilter(Watcher());
}

void HoldFirstWindowSignalFor(QWindow* window) {
    if (Watcher())
        Watcher()->HoldFor(window);
}

bool FirstWindowSignalHeld() {
    return Watcher() && Watcher()->Held();
}

void FirstWindowWhole() {
    if (Watcher())
        Watcher()->Tell();
}

}  // namespace platform
