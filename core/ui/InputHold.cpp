#include "core/ui/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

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

}  // namespace

CInputHold::CInputHold() { qApp->installEventFilter(this); }

CInputHold::~CInputHold() { Release(); }

void CInputHold::Release() {
    if (m_holding) qApp->removeEventFilter(this);
    m_holding = false;
}

bool CInputHold::eventFilter(QObject* watched, QEvent* event) {
    return IsUserInput(event->type()) && !InsideActiveModal(watched);
}
