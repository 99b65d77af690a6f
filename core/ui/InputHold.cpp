#include "core/ui/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Whether the receiver belongs to the modal window shown on top, which the user must be able
// to answer. Input reaches a window first and its widget after.
bool InsideActiveModal(QObject* receiver) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window() == modal;
    return receiver->isWindowType() && modal->windowHandle() == receiver;
}

int g_holds = 0;
// The windows whose close came while a hold was on, closed when the last one ends.
std::vector<QPointer<QWidget>> g_closesPutOff;

void CloseLater(QWidget* window) {
    QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
}

}  // namespace

CInputHold::CInputHold() {
    ++g_holds;
    qApp->installEventFilter(this);
}

CInputHold::~CInputHold() {
    Release();
    if (--g_holds > 0)
        return;
    // Posted: the job's caller finishes with what the job made before the window goes.
    for (const QPointer<QWidget>& window : std::exchange(g_closesPutOff, {}))
        if (window)
            CloseLater(window);
}

void CInputHold::Release() {
    if (m_holding) qApp->removeEventFilter(this);
    m_holding = false;
}

bool CInputHold::eventFilter(QObject* watched, QEvent* event) {
    return IsUserInput(event->type()) && !InsideActiveModal(watched);
}

bool CInputHold::IsOn() { return g_holds > 0; }

void CInputHold::CloseAfterwards(QWidget* window) {
    if (g_holds > 0)
        g_closesPutOff.emplace_back(window);
    else
        CloseLater(window);
}
