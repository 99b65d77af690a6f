// The album view's window handling: clicks and keys on the page, moving and resizing the book
// with the mouse (the frameless window, or the book inside the backdrop painted round it), the
// cursors, the size toggle and the window-shape poll.

#include "albumview/BookStage.h"
#include "albumview/PageGeometry.h"
#include "albumview/PageTool.h"
#include "albumview/ZELView.h"
#include "core/ui/WindowSystem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

POINT ToPoint(QPoint p) { return POINT{p.x(), p.y()}; }

// The mouse-key flags of an event, as the page tools take them.
UINT MouseFlags(const QMouseEvent* event) {
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= 0x0001;
    if (event->buttons() & Qt::RightButton)
        flags |= 0x0002;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= 0x0004;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= 0x0008;
    if (event->buttons() & Qt::MiddleButton)
        flags |= 0x0010;
    return flags;
}

// The edges a compositor resizes the window from in a drag `mode`; none for a move.
Qt::Edges CompositorEdges(DragMode mode) {
    switch (mode) {
    case DragMode::Top: return Qt::TopEdge;
    case DragMode::Right: return Qt::RightEdge;
    case DragMode::Bottom: return Qt::BottomEdge;
    case DragMode::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case DragMode::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

}  // namespace

QRect CZELView::ScreenRect() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

void CZELView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const bool onPage = ToQRect(GetPageRect()).contains(pos);
    if (event->button() == Qt::RightButton) {
        if (m_bAutoplay)
            OnCommand(ID_STOP);
        else if (onPage)
            setCursor(Qt::PointingHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_bSelectionShown = true;
    m_pressPoint = pos;
    if (PageButtonDown(m_toolHost, MouseFlags(event), ToPoint(pos), onPage))
        return;
    // Off the page: the window moves, or resizes from its top, right or bottom edge.
    CPageTool::s_currentTool = kPageToolWindowDrag;
    const QPoint global = event->globalPosition().toPoint();
    BeginDrag(DragZoneAt(ToRECT(ScreenRect()), ToPoint(global), m_style.topResizeZones), global);
}

void CZELView::BeginDrag(DragMode mode, QPoint globalPos) {
    // Where the window manager runs the drag itself (a Wayland compositor, an X11 manager that
    // offers _NET_WM_MOVERESIZE) the program draws nothing and gets no release that counts as a
    // click on the page. A program cannot place its window on Wayland: there a drag the
    // compositor refused leaves the window where it is. No manager moves a maximized window: a
    // book inside one is moved by the view.
    if (!IsBookInside() && (AskWindowManagerToMove(*this, CompositorEdges(mode)) || CompositorPlacesWindows())) {
        CPageTool::s_currentTool = kPageToolWindowDragEnded;
        return;
    }
    m_drag.Begin(mode, globalPos, m_frame->BookStage(), static_cast<Qt::CursorShape>(DragZoneCursor(mode)));
}

void CZELView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    m_bPointerInside = true;
    m_pointerPos = pos;
    if (m_bPageTurn)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (!m_drag.IsActive()) {
        // A press on the page that moves far enough with the left button alone moves the window.
        const bool leftOnly = event->buttons() == Qt::LeftButton && event->modifiers() == 0;
        if (leftOnly && CPageTool::s_currentTool == kPageToolSelect && !m_bAutoplay &&
            m_bSelectionShown && (pos - m_pressPoint).manhattanLength() > 6) {
            CPageTool::s_currentTool = kPageToolWindowDrag;
            BeginDrag(DragMode::Move, global);
            return;
        }
        UpdateCursor(pos);
        return;
    }
    m_drag.Follow(global);
}

void CZELView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (m_bAutoplay)
            OnCommand(ID_STOP);
        else if (ToQRect(GetPageRect()).contains(event->position().toPoint()))
            OnCommand(ID_TURN_PREVIOUS);
        return;
    }
    if (event->button() != Qt::LeftButton || !m_bSelectionShown)
        return;
    if (m_bAutoplay) {
        OnCommand(ID_STOP);
        return;
    }
    const bool dragging = m_drag.IsActive();
    PageButtonUp(m_toolHost, MouseFlags(event), ToPoint(event->position().toPoint()), dragging);
    if (dragging)
        EndDrag(event->globalPosition().toPoint());
    else if (m_style.releaseRestoresPageCursor)
        UpdateCursor(event->position().toPoint());
}

void CZELView::EndDrag(QPoint globalPos) {
    const DragMode mode = m_drag.Mode();
    const QRect dragged = m_drag.End(globalPos);
    CPageTool::s_currentTool = kPageToolWindowDragEnded;
    RECT rect = ToRECT(dragged);
    // The frame sizes the book to what its size rule allows.
    if (mode != DragMode::Move) {
        m_frame->UpdateFrameRegion(1, rect);
        Relayout();
    }
    QPoint target(rect.left, rect.top);
    if (const QScreen* screen = window()->screen()) {
        const RECT bookRect{target.x(), target.y(), target.x() + rect.Width(),
                            target.y() + rect.Height()};
        target = m_style.wholeWindowOnScreen ? KeepWholeOnScreen(bookRect, ToRECT(screen->geometry()))
                                             : KeepOnScreen(bookRect, ToRECT(screen->geometry()));
    }
    MoveBookTo(target);
    update();
    UpdateCursor(mapFromGlobal(QCursor::pos()));
}

bool CZELView::IsBookInside() const {
    const CBookStage* stage = m_frame->BookStage();
    return stage && stage->IsInside();
}

void CZELView::MoveBookTo(QPoint screenTopLeft) {
    if (CBookStage* stage = m_frame->BookStage()) {
        stage->MoveTo(screenTopLeft);
        return;
    }
    // The view is its window's whole inside; move() places the window's outer corner.
    QWidget* frame = window();
    frame->move(screenTopLeft + (frame->pos() - ScreenRect().topLeft()));
}

void CZELView::UpdateCursor(QPoint pos) {
    if (m_toolbar.IsOverButton(pos)) {
        setCursor(Qt::PointingHandCursor);
    } else if (pos.y() >= 0 && pos.y() < m_style.moveBand) {
        setCursor(Qt::SizeAllCursor);
    } else if (ToQRect(GetPageRect()).contains(pos)) {
        setCursor(m_bPageTurn ? Qt::WaitCursor : Qt::PointingHandCursor);
    } else {
        const DragMode zone =
            DragZoneAt(ToRECT(ScreenRect()), ToPoint(mapToGlobal(pos)), m_style.topResizeZones);
        setCursor(static_cast<Qt::CursorShape>(DragZoneCursor(zone == DragMode::Move
                                                                  ? DragMode::None
                                                                  : zone)));
    }
}

void CZELView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Up: OnCommand(ID_FIRST_PAGE); break;
    case Qt::Key_PageDown:
    case Qt::Key_Down: OnCommand(ID_LAST_PAGE); break;
    case Qt::Key_Left: OnCommand(ID_PREVIOUS_PAGE); break;
    case Qt::Key_Right: OnCommand(ID_NEXT_PAGE); break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void CZELView::enterEvent(QEnterEvent* event) {
    m_bPointerInside = true;
    m_pointerPos = event->position().toPoint();
    QWidget::enterEvent(event);
}

void CZELView::leaveEvent(QEvent* event) {
    m_bPointerInside = false;
    QWidget::leaveEvent(event);
}

void CZELView::OnShapePoll() {
    if (m_bPageTurn || m_drag.IsActive() || !isVisible())
        return;
    // Where the pointer was last seen over the view, not where the window system says it is
    // now: Wayland answers only while the pointer is over one of our windows, and then in
    // coordinates of a window place it never told us. Without the header the band above the
    // page is not part of the book; a pointer that went there has left the view, and the
    // header must come back for its buttons.
    const bool inLower = m_bPointerInside && rect().contains(m_pointerPos) &&
                         m_pointerPos.y() >= m_style.hoverBand;
    const int form = m_frame->RegionForm();
    if ((form == 0 && !inLower) || (form == 1 && inLower)) {
        RECT rect = ToRECT(ScreenRect());
        m_frame->UpdateFrameRegion(inLower ? 0 : 1, rect);
    }
}

void CZELView::ToggleSize(int screenWidth) {
    const QSize next = m_frame->SizeToggleTarget(screenWidth, width());
    const bool grows = next.width() > width() || next.height() > height();
    const QPoint at = ScreenRect().topLeft();
    RECT rect{at.x(), at.y(), at.x() + next.width(), at.y() + next.height()};
    const auto resize = [&] { m_frame->UpdateFrameRegion(1, rect); };
    // The stage keeps a grown book within the area the compositor leaves free; a manager that
    // gives the window back its size itself gives the book its own size too.
    if (CBookStage* stage = m_frame->BookStage()) {
        stage->SetLetGoHandler([this] { LetGoOfArea(); });
        stage->Resize(grows, resize);
    } else
        resize();
    if (m_style.centreAfterSizeToggle) {
        if (const QScreen* screen = window()->screen()) {
            QRect centred(QPoint(0, 0), QSize(rect.Width(), rect.Height()));
            centred.moveCenter(screen->availableGeometry().center());
            MoveBookTo(centred.topLeft());
        }
    }
}

void CZELView::LetGoOfArea() {
    CBookStage* stage = m_frame->BookStage();
    if (!stage || !stage->IsHeld())
        return;
    const QSize own = stage->OwnSize();
    const QPoint at = ScreenRect().topLeft();
    RECT rect{at.x(), at.y(), at.x() + own.width(), at.y() + own.height()};
    m_frame->UpdateFrameRegion(1, rect);
    stage->HoldWithinArea(false);
}
