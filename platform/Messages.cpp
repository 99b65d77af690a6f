#include "platform/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace platform {

CUserMessageEvent::CUserMessageEvent(unsigned message, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

QEvent::Type CUserMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

namespace {

LRESULT Deliver(QObject* receiver, unsigned message, WPARAM wParam, LPARAM lParam) {
    CUserMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result();
}

}  // namespace

LRESULT SendUserMessage(QObject* receiver, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (receiver == nullptr)
        return 0;
    if (receiver->thread() == QThread::currentThread())
        return Deliver(receiver, message, wParam, lParam);
    // The receiver may go while the call waits in its queue: the pointer guard turns that
    // into an answer of 0 instead of a call on a dead object.
    QPointer<QObject> guard(receiver);
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        receiver,
        [guard, message, wParam, lParam, &result] {
            if (guard)
                result = Deliver(guard.data(), message, wParam, lParam);
        },
        Qt::BlockingQueuedConnection);
    return result;
}

bool PostUserMessage(QObject* receiver, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (receiver == nullptr)
        return false;
    QCoreApplication::postEvent(receiver, new CUserMessageEvent(message, wParam, lParam));
    return true;
}

}  // namespace platform
