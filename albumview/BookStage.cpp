#include "albumview/BookStage.h"

#include "albumview/AlbumBackdropWnd.h"
#include "albumview/AlbumWindowRules.h"
#include "albumview/BackdropForm.h"
#include "core/ui/QtRect.h"
#include "core/ui/WindowSystem.h"
#include "core/ui/X11ManagerSupport.h"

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
    if (m_awaitingLetGo && !IsInside()) {
        // The manager still holds the window: what the frame asks is where it stands once let go.
        m_windowPos = screenRect.topLeft();
        m_bookSize = screenRect.size();
        if (m_book)
            m_book->setGeometry(QRect(QPoint(0, 0), m_bookSize));
        return;
    }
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
    if (m_awaitingLetGo && !IsInside()) {
        m_windowPos = screenTopLeft;
        return;
    }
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
    if (m_painted) {
        m_window.showFullScreen();
    } else {
        // The manager's answer may come folded with what followed it (a restore at once):
        // a change of the window's state after this mark is the manager's.
        m_maximizeAsked = X11RequestMark();
        m_stateChangedSinceAsked = false;
        m_window.showMaximized();
    }
    CentreBook();
}

void CBookStage::EnterInside() {
    // Until now the window is the book: its place, size and outline are what coming out gives
    // back. A window still waiting to be let go has its own place and size noted already.
    if (!m_awaitingLetGo) {
        m_windowPos = m_window.geometry().topLeft();
        m_bookSize = m_window.size();
    }
    m_awaitingLetGo = false;
    m_seenMaximized = m_resizedByManager = false;
    m_ownSize = m_bookSize;
    // The manager's own restore comes as a state change of the platform window.
    if (QWindow* handle = m_window.windowHandle(); handle && handle != m_watchedHandle) {
        handle->installEventFilter(this);
        m_watchedHandle = handle;
        m_stateWatch = WatchX11WindowState(m_window.winId(), [this](X11WindowReport report) {
            if (report.width >= 0)
                m_reportedSize = QSize(report.width, report.height);
            if (report.stateChangedAt && m_maximizeAsked && CameAfter(*report.stateChangedAt, *m_maximizeAsked))
                m_stateChangedSinceAsked = true;
            FollowManager();
        });
    }
    m_outline = m_shape.Outline();
    m_shape.Cut(QRegion());
    if (m_book && !m_outline.isEmpty())
        m_book->setMask(m_outline);
    // The outline goes back to the window system with the one taken away: a window left without
    // one, even until the next event, shows whole.
    TakeClicksOnTheBook();
}

void CBookStage::LeaveInside() {
    const bool maximized = ManagerHoldsMaximized();
    m_window.update();
    m_window.showNormal();
    if (m_book) {
        m_book->clearMask();
        m_book->setGeometry(QRect(QPoint(0, 0), m_bookSize));
    }
    m_shape.Cut(m_outline);
    // A manager holds a maximized window to the size it gave until its answer lets the window go
    // (on Wayland a surface of another size before it is a protocol error that ends the program;
    // an X11 manager refuses the size and may keep it as the place to restore).
    if (maximized && WindowManagerMaximizes()) {
        m_awaitingLetGo = true;
        return;
    }
    GiveBackOwnPlace();
}

void CBookStage::GiveBackOwnPlace() {
    m_awaitingLetGo = false;
    m_window.setGeometry(QRect(m_windowPos, m_bookSize));
}

bool CBookStage::ManagerHoldsMaximized() const {
    // Qt takes a state it asked for as granted at once: the X server knows what the manager did.
    if (const std::optional<bool> maximized = X11WindowMaximized(m_window.winId()))
        return *maximized;
    const QWindow* handle = m_window.windowHandle();
    return handle && (handle->windowStates() & Qt::WindowMaximized);
}

void CBookStage::FollowManager() {
    if (m_held && !m_painted) {
        // The events may come late, folded or out of order; what the window system says now is
        // what counts. The manager has let the window go once it no longer holds it maximized
        // after it answered the maximize: it said maximized, or gave the window another size
        // and then its own back, or changed the window's state since it was asked.
        if (ManagerHoldsMaximized()) {
            m_seenMaximized = true;
            return;
        }
        const QSize size = m_reportedSize.isValid() ? m_reportedSize : m_window.size();
        if (size != m_ownSize)
            m_resizedByManager = true;
        if (!m_seenMaximized && !(m_resizedByManager && size == m_ownSize) && !m_stateChangedSinceAsked)
            return;
        // The manager gave the grown window back its size of its own accord: the book follows,
        // as from the Size button, after the event that told it. A maximize come again
        // meanwhile leaves it to the next event.
        QTimer::singleShot(0, this, [this] {
            if (!m_held || m_painted || ManagerHoldsMaximized())
                return;
            m_seenMaximized = m_resizedByManager = m_stateChangedSinceAsked = false;
            m_maximizeAsked.reset();
            if (m_letGo)
                m_letGo();
            else
                HoldWithinArea(false);
        });
        return;
    }
    // Before the frame sees the event that brought the answer: the window is the book again.
    if (m_awaitingLetGo && !IsInside() && !ManagerHoldsMaximized())
        GiveBackOwnPlace();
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
    // what the book leaves is cleared while the old mask still lets it be drawn. A window without
    // a mask (the book just gone inside) is drawn whole: its skin's margin, in the mask colour
    // where its outline cut it, stays on the screen unless it is cleared now.
    const QRegion shown = handle->mask().isEmpty() ? QRegion(m_window.rect()) : handle->mask();
    const QRegion leaving = shown - taken;
    if (!taken.isEmpty() && !leaving.isEmpty() && !WindowSystemCutsShapes())
        m_window.repaint(leaving);
    handle->setMask(taken);
}

void CBookStage::AlsoShow(const QRegion& region) {
    m_alsoShown = region;
    TakeClicksOnTheBook();
}

bool CBookStage::eventFilter(QObject* watched, QEvent* event) {
    const bool changed = watched == &m_window ? event->type() == QEvent::Resize || event->type() == QEvent::Move
                                              : event->type() == QEvent::WindowStateChange;
    if (changed && (watched == &m_window || watched == m_watchedHandle))
        FollowManager();
    if (watched == m_watchedHandle)
        return QObject::eventFilter(watched, event);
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
