#include "albumview/BookStage.h"

#include "albumview/AlbumBackdropWnd.h"
#include "albumview/AlbumWindowRules.h"
#include "albumview/BackdropForm.h"
#include "core/ui/QtRect.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

CBookStage::CBookStage(QWidget& window) : m_window(window), m_shape(window) {
    // The full-screen size comes when the window system grants it, later than the request on
    // Wayland: the book is centred again whenever the window's size arrives.
    m_window.installEventFilter(this);
}

void CBookStage::SetBook(QWidget* view) { m_book = view; }

void CBookStage::Place(const QRect& screenRect) {
    if (!m_painted) {
        m_window.setGeometry(screenRect);
        return;
    }
    m_bookSize = screenRect.size();
    if (m_book)
        m_book->setGeometry(QRect(m_window.mapFromGlobal(screenRect.topLeft()), m_bookSize));
}

RECT CBookStage::WithinAvailableArea(const RECT& screenRect) const {
    const QScreen* screen = m_window.screen();
    if (!screen)
        return screenRect;
    const QPoint at = KeepWholeOnScreen(screenRect, ToRECT(screen->availableGeometry()));
    return RECT{at.x(), at.y(), at.x() + screenRect.Width(), at.y() + screenRect.Height()};
}

void CBookStage::Shape(const QRegion& outline) {
    if (!m_painted) {
        m_shape.Cut(outline);
        return;
    }
    m_outline = outline;
    if (!m_book)
        return;
    m_book->setMask(outline);
}

void CBookStage::MoveTo(QPoint screenTopLeft) {
    if (m_painted) {
        if (m_book)
            m_book->move(m_window.mapFromGlobal(screenTopLeft));
        return;
    }
    // move() places the window's outer corner; the book is its inside.
    m_window.move(screenTopLeft + (m_window.pos() - m_window.geometry().topLeft()));
}

void CBookStage::ShowBackdrop(bool show, COLORREF color, CAlbumBackdropWnd* separate) {
    const bool painted = show && CurrentBackdropForm() == BackdropForm::PaintedRound;
    if (separate && separate->isVisible() && (painted || !show))
        separate->ShowFullScreen(false, color);
    if (!painted && m_painted)
        LeavePainted();
    if (!show)
        return;
    if (painted) {
        PaintColor(color);
        if (!m_painted)
            EnterPainted();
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

void CBookStage::EnterPainted() {
    // Until now the window is the book: its place, size and outline are what leaving gives back.
    m_windowPos = m_window.geometry().topLeft();
    m_bookSize = m_window.size();
    m_outline = m_shape.Outline();
    m_painted = true;
    m_shape.Cut(QRegion());
    if (m_book) {
        if (!m_outline.isEmpty())
            m_book->setMask(m_outline);
    }
    m_window.update();
    m_window.showFullScreen();
    CentreBook();
}

void CBookStage::LeavePainted() {
    m_painted = false;
    m_window.update();
    m_window.showNormal();
    m_window.setGeometry(QRect(m_windowPos, m_bookSize));
    if (m_book) {
        m_book->clearMask();
        m_book->setGeometry(QRect(QPoint(0, 0), m_bookSize));
    }
    m_shape.Cut(m_outline);
}

void CBookStage::ClipToOutline(QPainter& painter) const {
    if (!m_painted)
        m_shape.Clip(painter);
}

void CBookStage::CentreBook() {
    if (!m_book)
        return;
    const QSize area = m_window.size();
    m_book->setGeometry(QRect(QPoint((area.width() - m_bookSize.width()) / 2,
                                     (area.height() - m_bookSize.height()) / 2),
                              m_bookSize));
    m_book->raise();
}

bool CBookStage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window || !m_painted)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        CentreBook();
    // The window is the backdrop: it paints the colour in place of its own picture.
    if (event->type() == QEvent::Paint) {
        QPainter painter(&m_window);
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(),
                         QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
