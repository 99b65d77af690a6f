#include "albumview/AlbumBackdropWnd.h"

#include "platform/Messages.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace

CAlbumBackdropWnd::CAlbumBackdropWnd(QWidget* frame)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_frame(frame) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Nothing on it takes input: the focus goes back to the album when it is clicked.
    setFocusPolicy(Qt::NoFocus);
}

CAlbumBackdropWnd* CAlbumBackdropWnd::Create(QWidget& frame, QWidget*& backdropSlot) {
    if (auto* existing = dynamic_cast<CAlbumBackdropWnd*>(backdropSlot))
        return existing;
    auto* backdrop = new CAlbumBackdropWnd(&frame);
    backdropSlot = backdrop;
    // Not a child of the frame, so it goes with the frame explicitly. Closing only hides it,
    // so the frame's pointer stays good for as long as the frame lives.
    QPointer<CAlbumBackdropWnd> guard(backdrop);
    QObject::connect(&frame, &QObject::destroyed, [guard] { delete guard.data(); });
    return backdrop;
}

void CAlbumBackdropWnd::ShowFullScreen(bool show, COLORREF color) {
    if (!show) {
        hide();
        return;
    }
    const QScreen* screen = m_frame ? m_frame->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    QWidget::show();
    raise();
    if (color != m_backdropColor) {
        m_backdropColor = color;
        update();
    }
}

void CAlbumBackdropWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_backdropColor));
}

bool CAlbumBackdropWnd::event(QEvent* event) {
    // Escape and Enter never close the backdrop: it has no buttons to answer.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    // The frame ends the backdrop as it ends a dialog, with IDCANCEL.
    if (event->type() == platform::CUserMessageEvent::EventType()) {
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        if (message->Message() == WM_COMMAND && message->WParam() == IDCANCEL) {
            close();
            return true;
        }
    }
    return QWidget::event(event);
}
