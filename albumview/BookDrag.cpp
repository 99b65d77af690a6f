#include "albumview/BookDrag.h"

#include "albumview/BookStage.h"
#include "core/ui/QtRect.h"
#include "core/ui/WindowSystem.h"

#include <QRegion>
#include <QRubberBand>
#include <QWidget>

namespace {

// The width of the frame a resize's outline shows inside a larger window.
constexpr int kOutlineFrame = 3;

}  // namespace

CBookDrag::CBookDrag(QWidget& book) : m_book(book) {}

CBookDrag::~CBookDrag() {
    // A window of its own has no parent to take it.
    delete m_outline.data();
}

void CBookDrag::Begin(DragMode mode, QPoint global, CBookStage* stage, Qt::CursorShape cursor) {
    m_stage = stage;
    m_mode = mode;
    m_rect = QRect(m_book.mapToGlobal(QPoint(0, 0)), m_book.size());
    m_last = global;
    m_book.setCursor(cursor);
    if (!Inside() || mode != DragMode::Move)
        ShowOutline();
    // Moves reach the view that took the press in any case; a grab keeps them coming where the
    // pointer crosses a window of the program's own outline.
    m_grabbed = WindowSystemGrantsPointerGrabs();
    if (m_grabbed)
        m_book.grabMouse();
}

void CBookDrag::Follow(QPoint global) {
    if (!IsActive())
        return;
    const QPoint delta = global - m_last;
    m_rect = ToQRect(ApplyDrag(ToRECT(m_rect), m_mode, delta.x(), delta.y()));
    m_last = global;
    if (Inside() && m_mode == DragMode::Move)
        m_stage->MoveTo(m_rect.topLeft());
    else
        ShowOutline();
}

QRect CBookDrag::End(QPoint global) {
    Follow(global);
    if (m_grabbed)
        m_book.releaseMouse();
    m_grabbed = false;
    if (m_outline)
        m_outline->hide();
    if (Inside())
        m_stage->AlsoShow(QRegion());
    m_mode = DragMode::None;
    return m_rect.normalized();
}

bool CBookDrag::Inside() const { return m_stage && m_stage->IsInside(); }

void CBookDrag::ShowOutline() {
    // Standing alone the outline is a window of its own above the desktop; inside a larger window
    // it is a frame in that window, beneath the book, where a window system that places no
    // window of the program's still shows it.
    QWidget* window = Inside() ? &m_stage->Window() : nullptr;
    if (m_outline && m_outline->parentWidget() != window)
        delete m_outline.data();
    if (!m_outline)
        m_outline = new QRubberBand(QRubberBand::Rectangle, window);
    const QRect rect = m_rect.normalized();
    if (!window) {
        m_outline->setGeometry(rect);
        m_outline->show();
        m_outline->raise();
        return;
    }
    const QRect inWindow(window->mapFromGlobal(rect.topLeft()), rect.size());
    m_outline->setGeometry(inWindow);
    const QRect whole(QPoint(0, 0), rect.size());
    const QRegion frame =
        QRegion(whole) - QRegion(whole.adjusted(kOutlineFrame, kOutlineFrame, -kOutlineFrame, -kOutlineFrame));
    m_outline->setMask(frame);
    m_outline->show();
    m_outline->stackUnder(&m_book);
    m_stage->AlsoShow(frame.translated(inWindow.topLeft()));
}
