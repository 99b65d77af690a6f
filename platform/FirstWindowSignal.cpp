#include "platform/FirstWindowSignal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

// Waits for the first window that becomes exposed, lets it paint, tells once, and removes itself.
class FirstWindowWatcher : public QObject {
public:
    FirstWindowWatcher(QObject* parent, int fd) : QObject(parent), m_fd(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || m_fd < 0 || m_delivering)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed())
            return false;
        // The window handles its expose here and now, painting its contents: the byte goes out
        // when the user sees the window, not when the system merely offers it.
        m_delivering = true;
        QCoreApplication::sendEvent(window, event);
        m_delivering = false;
        const char byte = 1;
        (void)!write(m_fd, &byte, 1);
        close(m_fd);
        m_fd = -1;
        deleteLater();
        return true;
    }

private:
    int m_fd;
    bool m_delivering = false;
};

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
    application.installEventFilter(new FirstWindowWatcher(&application, static_cast<int>(fd)));
}

}  // namespace platform
