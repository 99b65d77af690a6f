// Moving and resizing the frameless main window by dragging inside the organizer. On X11 the
// drag shows an outline and the window follows on release, through the frame's size rules; on
// Wayland, where a program cannot place its own windows, the compositor moves and resizes it
// and the size rules are applied once the new size arrives. A grown organizer held within the
// compositor's area stands inside a maximized window, which no compositor moves: there the
// drag moves and resizes the organizer inside the window, as on X11.

#include "organizer/OrgView.h"

#include "albumview/PagePreviewDlg.h"

#include "albumview/AlbumWindowRules.h"
#include "albumview/BookStage.h"
#include "core/ui/QtRect.h"
#include "core/ui/WindowSystem.h"
#include "organizer/OrgLayout.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDragStartDistance = 6;
constexpr int kOutlineWidth = 4;
constexpr int kMinimumOnScreen = 50;

Qt::CursorShape CursorForZone(int zone) {
    return static_cast<Qt::CursorShape>(DragZoneCursor(static_cast<DragMode>(zone)));
}

Qt::Edges EdgesForMode(int mode) {
    switch (mode) {
    case 2: return Qt::TopEdge;
    case 3: return Qt::RightEdge;
    case 4: return Qt::BottomEdge;
    case 5: return Qt::TopEdge | Qt::RightEdge;
    case 6: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

}  // namespace

RECT COrgView::ClientOnScreen() const {
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    return RECT{topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height()};
}

void COrgView::ShowDragOutline() {
    ::ShowDragOutline(m_outline, ToQRect(m_rcDrag).adjusted(-kOutlineWidth / 2, -kOutlineWidth / 2,
                                                           kOutlineWidth / 2, kOutlineWidth / 2),
                      m_host.BookStage());
}

void COrgView::StartWindowDrag(int mode, QPoint globalPoint) {
    QWidget* frame = window();
    const CBookStage* stage = m_host.BookStage();
    const bool inside = stage && stage->IsInside();
    if (CompositorPlacesWindows() && frame->windowHandle() && !inside) {
        // The compositor runs the drag; a resize comes back through the frame's size rules.
        AskCompositorToMove(*frame, mode == 1 ? Qt::Edges{} : EdgesForMode(mode));
        return;
    }
    m_nDragMode = mode;
    m_rcDrag = ClientOnScreen();
    m_ptDragLast = globalPoint;
    ShowDragOutline();
    grabMouse(mode == 1 ? Qt::ClosedHandCursor : CursorForZone(mode));
}

void COrgView::EndWindowDrag(QPoint globalPoint) {
    releaseMouse();
    if (m_outline)
        m_outline->hide();
    m_rcDrag = ApplyDrag(m_rcDrag, static_cast<DragMode>(m_nDragMode), globalPoint.x() - m_ptDragLast.x(),
                         globalPoint.y() - m_ptDragLast.y());
    const int mode = m_nDragMode;
    m_nDragMode = 0;
    QWidget* frame = window();
    if (mode >= 2)
        m_host.UpdateFrameRegion(m_host.RegionForm(), m_rcDrag);
    // At least a part of the window stays on the screen to take hold of again.
    QPoint target(m_rcDrag.left, m_rcDrag.top);
    const QScreen* screen = QGuiApplication::screenAt(globalPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        target = KeepOnScreen(m_rcDrag, RECT{area.left(), area.top(), area.left() + area.width(),
                                             area.top() + area.height()}, kMinimumOnScreen);
    }
    if (CBookStage* stage = m_host.BookStage())
        stage->MoveTo(target);
    else
        frame->move(target - (mapToGlobal(QPoint(0, 0)) - frame->pos()));
    update();
    unsetCursor();
}

void COrgView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || PagePreviewShown())
        return QWidget::mousePressEvent(event);
    const QPoint global = event->globalPosition().toPoint();
    const int zone = OrgDragZoneAt(ClientOnScreen(), POINT{global.x(), global.y()});
    if (zone == 0) {
        m_ptPress = global;
        m_pressed = true;
        return;
    }
    StartWindowDrag(zone, global);
}

void COrgView::mouseMoveEvent(QMouseEvent* event) {
    if (PagePreviewShown())
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (m_nDragMode == 0 && m_pressed && event->buttons() == Qt::LeftButton) {
        const QPoint moved = global - m_ptPress;
        if (std::abs(moved.x()) + std::abs(moved.y()) > kDragStartDistance) {
            m_pressed = false;
            StartWindowDrag(1, m_ptPress);
        }
    }
    if (m_nDragMode != 0) {
        m_rcDrag = ApplyDrag(m_rcDrag, static_cast<DragMode>(m_nDragMode), global.x() - m_ptDragLast.x(),
                             global.y() - m_ptDragLast.y());
        m_ptDragLast = global;
        if (m_outline)
            ShowDragOutline();
        return;
    }
    const int zone = OrgDragZoneAt(ClientOnScreen(), POINT{global.x(), global.y()});
    if (zone >= 2)
        setCursor(CursorForZone(zone));
    else
        unsetCursor();
    if (m_host.RegionForm() == 0) {
        RECT client = ClientOnScreen();
        m_host.UpdateFrameRegion(1, client);
    }
    UpdatePreviewHover(event->position().toPoint());
}

void COrgView::mouseReleaseEvent(QMouseEvent* event) {
    m_pressed = false;
    if (PagePreviewShown()) {
        releaseMouse();
        return;
    }
    if (m_nDragMode != 0 && event->button() == Qt::LeftButton)
        EndWindowDrag(event->globalPosition().toPoint());
}

void COrgView::mouseDoubleClickEvent(QMouseEvent* event) {
    EditPageInImageEditor(event->position().toPoint());
    QWidget::mouseDoubleClickEvent(event);
}
