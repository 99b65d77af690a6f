#include "core/ui/BackgroundHandOff.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

CGuiWake::CGuiWake(std::function<void()> woken) : m_woken(std::move(woken)) {
    m_event = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_event < 0)
        return;  // out of descriptors: Wake() posts instead
    m_notifier = std::make_unique<QSocketNotifier>(m_event, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Woken(); });
}

CGuiWake::~CGuiWake() {
    m_notifier.reset();
    if (m_event >= 0)
        close(m_event);
}

void CGuiWake::Wake() const {
    if (m_event < 0) {
        QMetaObject::invokeMethod(&m_receiver, [this] { m_woken(); }, Qt::QueuedConnection);
        return;
    }
    const uint64_t one = 1;
    // Fails only when the counter is full, and then the GUI thread is woken anyway.
    [[maybe_unused]] const ssize_t written = write(m_event, &one, sizeof one);
}

void CGuiWake::Woken() {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_event, &count, sizeof count);
    m_woken();
}
