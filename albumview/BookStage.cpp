#include "albumview/BookStage.h"

#include "albumview/AlbumBackdropWnd.h"
#include "albumview/AlbumWindowRules.h"
#include "albumview/BackdropForm.h"
#include "core/ui/QtRect.h"
#include "core/ui/WindowSystem.h"

#include <algorithm>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

CBookStage::CBookStage(QWidget& window) : m_window(window), m_shape(window) {
    // The full-screen or maximized size comes when the window system grants it, later than the
    // request on Wayland: the book is centred again whenever the window's size arrives.
    m_window.installEventFilter(this);
}

void CBookStage::SetBook(QWidget* view) { m_book = view; }

void CBookStage::Place(const QRect& screenRect) {
    if (!IsInside()) {
        m_window.setGeometry(screenRect);
        return;
    }
    m_bookSize = screenRect.size();
    if (m_book)
        m_book->setGeometry(QRect(WithinWindow(m_window.mapFromGlobal(screenRect.topLeft())), m_bookSize));
    TakeClicksOnTheBook();
}

RECT CBookStage::WithinAvailableArea(const RECT& screenRect) const {
    const QScreen* screen = m_window.screen();
    if (!screen)
        return screenRect;
    const QPoint at = KeepWholeOnScreen(screenRect, ToRECT(screen->availableGeometry()));
    return RECT{at.x(), at.y(), at.x() + screenRect.Width(), at.y() + screenRect.Height()};
}

void CBookStage::Shape(const QRegion& outline) {
    if (!IsInside()) {
        m_shape.Cut(outline);
        return;
    }
    m_outline = outline;
    if (!m_book)
        return;
    m_book->setMask(outline);
    TakeClicksOnTheBook();
}

void CBookStage::MoveTo(QPoint screenTopLeft) {
    if (IsInside()) {
        if (m_book)
            m_book->move(WithinWindow(m_window.mapFromGlobal(screenTopLeft)));
        TakeClicksOnTheBook();
        return;
    }
    // move() places the window's outer corner; the book is its inside.
    m_window.move(screenTopLeft + (m_window.pos() - m_window.geometry().topLeft()));
}

void CBookStage::ShowBackdrop(bool show, COLORREF color, CAlbumBackdropWnd* separate) {
    const bool painted = show && CurrentBackdropForm() == BackdropForm::PaintedRound;
    if (separate && separate->isVisible() && (painted || !show))
        separate->ShowFullScreen(false, color);
    if (!painted && m_painted) {
        m_painted = false;
        Restage(true);
    }
    if (!show)
        return;
    if (painted) {
        PaintColor(color);
        if (!m_painted) {
            const bool wasInside = IsInside();
            m_painted = true;
            Restage(wasInside);
        }
    } else if (separate) {
        separate->ShowFullScreen(true, color);
    } else {
        return;
    }
    // The album stays above its backdrop and keeps the keyboard.
    m_window.raise();
    m_window.activateWindow();
}

void CBookStage::PaintColor(COLORREF color) {
    m_color = color;
    if (m_painted)
        m_window.update();
}

void CBookStage::HoldWithinArea(bool hold) {
    hold = hold && WindowManagerMaximizes();
    if (hold == m_held)
        return;
    const bool wasInside = IsInside();
    m_held = hold;
    Restage(wasInside);
}

void CBookStage::Resize(bool grows, const std::function<void()>& resize) {
    // Grown from where it stands the book may reach past the screen, and where the window manager
    // places the windows the window cannot be moved back.
    if (grows)
        HoldWithinArea(true);
    resize();
    if (!grows)
        HoldWithinArea(false);
}

QSize CBookStage::OwnSize() const { return IsInside() ? m_ownSize : m_window.size(); }

void CBookStage::Restage(bool wasInside) {
    if (!IsInside()) {
        if (wasInside)
            LeaveInside();
        return;
    }
    if (!wasInside)
        EnterInside();
    m_window.update();
    // The compositor grants the size: the whole screen for the backdrop, the area it leaves
    // free for a held book.
    if (m_painted)
        m_window.showFullScreen();
    else
        m_window.showMaximized();
    CentreBook();
}

void CBookStage::EnterInside() {
    // Until now the window is the book: its place, size and outline are what coming out gives back.
    m_windowPos = m_window.geometry().topLeft();
    m_ownSize = m_window.size();
    m_bookSize = m_window.size();
    m_outline = m_shape.Outline();
    m_shape.Cut(QRegion());
    if (m_book) {
        if (!m_outline.isEmpty())
            m_book->setMask(m_outline);
    }
}

void CBookStage::LeaveInside() {
    const bool maximized = m_window.isMaximized();
    m_window.update();
    m_window.showNormal();
    if (m_book) {
        m_book->clearMask();
        m_book->setGeometry(QRect(QPoint(0, 0), m_bookSize));
    }
    m_shape.Cut(m_outline);
    // A manager holds a maximized window to the size it gave until its answer lets the window go
    // (on Wayland a surface of another size before it is a protocol error that ends the program).
    if (maximized && WindowManagerMaximizes()) {
        m_sizeWhenLetGo = true;
        return;
    }
    m_window.setGeometry(QRect(m_windowPos, m_bookSize));
}

void CBookStage::TakeOwnSizeOnceLetGo() {
    if (!m_sizeWhenLetGo || IsInside() || m_window.isMaximized())
        return;
    m_sizeWhenLetGo = false;
    // After the resize that brought the answer, which the frame sees too.
    QTimer::singleShot(0, this, [this] {
        if (!IsInside())
            m_window.setGeometry(QRect(m_windowPos, m_bookSize));
    });
}

void CBookStage::ClipToOutline(QPainter& painter) const {
    if (!IsInside())
        m_shape.Clip(painter);
}

void CBookStage::CentreBook() {
    if (!m_book)
        return;
    const QSize area = m_window.size();
    m_book->setGeometry(QRect(WithinWindow(QPoint((area.width() - m_bookSize.width()) / 2,
                                                  (area.height() - m_bookSize.height()) / 2)),
                              m_bookSize));
    m_book->raise();
    TakeClicksOnTheBook();
}

QPoint CBookStage::WithinWindow(QPoint bookTopLeft) const {
    // A book larger than the window keeps its top and left, where its buttons are.
    const QSize room = m_window.size() - m_bookSize;
    return QPoint(std::max(0, std::min(bookTopLeft.x(), room.width())),
                  std::max(0, std::min(bookTopLeft.y(), room.height())));
}

void CBookStage::TakeClicksOnTheBook() {
    QWindow* handle = m_window.windowHandle();
    if (!handle || !IsInside())
        return;
    // The backdrop takes every click; a held window only those on the book (and a drag's
    // outline beside it, which X11 would cut away). The mask goes to the window system alone.
    QRegion taken;
    if (!m_painted && m_book) {
        const QRegion book = m_outline.isEmpty() ? QRegion(QRect(QPoint(0, 0), m_bookSize)) : m_outline;
        taken = book.translated(m_book->pos()) + m_alsoShown;
    }
    // An X11 server draws nothing outside a window's mask, and XWayland shows the window whole:
    // what the book leaves is cleared while the old mask still lets it be drawn.
    const QRegion leaving = handle->mask() - taken;
    if (!taken.isEmpty() && !leaving.isEmpty() && !WindowSystemCutsShapes())
        m_window.repaint(leaving);
    handle->setMask(taken);
}

void CBookStage::AlsoShow(const QRegion& region) {
    m_alsoShown = region;
    TakeClicksOnTheBook();
}

bool CBookStage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize)
        TakeOwnSizeOnceLetGo();
    if (watched != &m_window || !IsInside())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        CentreBook();
    // The window is the backdrop, or clear round a held book: it paints the colour, or nothing,
    // in place of its own picture.
    if (event->type() == QEvent::Paint) {
        QPainter painter(&m_window);
        const QColor fill = m_painted ? QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color))
                                      : QColor(Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), fill);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
