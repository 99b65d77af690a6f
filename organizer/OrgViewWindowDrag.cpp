// Moving and resizing the frameless main window by dragging inside the organizer. The window
// manager moves and resizes it where it offers to (a Wayland compositor, where a program cannot
// place its own windows, and an X11 manager that offers _NET_WM_MOVERESIZE), and the size rules
// are applied once the new size arrives. Under an X11 manager without that request the drag shows
// an outline and the window follows on release, through the frame's size rules. A grown
// organizer held within the manager's area stands inside a maximized window, which no manager
// moves: there the organizer follows the drag inside the window.

#include "organizer/OrgView.h"

#include "albumview/PagePreviewDlg.h"

#include "albumview/AlbumWindowRules.h"
#include "albumview/BookStage.h"
#include "core/ui/QtRect.h"
#include "core/ui/WindowSystem.h"
#include "organizer/OrgLayout.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDragStartDistance = 6;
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

void COrgView::StartWindowDrag(int mode, QPoint globalPoint) {
    QWidget* frame = window();
    CBookStage* stage = m_host.BookStage();
    const bool inside = stage && stage->IsInside();
    // The manager runs the drag; a resize comes back through the frame's size rules. On Wayland
    // a drag the compositor refused leaves the window where it is.
    if (!inside && frame->windowHandle() &&
        (AskWindowManagerToMove(*frame, mode == 1 ? Qt::Edges{} : EdgesForMode(mode)) || CompositorPlacesWindows()))
        return;
    m_drag.Begin(static_cast<DragMode>(mode), globalPoint, stage, mode == 1 ? Qt::ClosedHandCursor : CursorForZone(mode));
}

void COrgView::EndWindowDrag(QPoint globalPoint) {
    const int mode = static_cast<int>(m_drag.Mode());
    RECT dragged = ToRECT(m_drag.End(globalPoint));
    QWidget* frame = window();
    if (mode >= 2)
        m_host.UpdateFrameRegion(m_host.RegionForm(), dragged);
    // At least a part of the window stays on the screen to take hold of again.
    QPoint target(dragged.left, dragged.top);
    const QScreen* screen = QGuiApplication::screenAt(globalPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        target = KeepOnScreen(dragged, RECT{area.left(), area.top(), area.left() + area.width(),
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
    if (!m_drag.IsActive() && m_pressed && event->buttons() == Qt::LeftButton) {
        const QPoint moved = global - m_ptPress;
        if (std::abs(moved.x()) + std::abs(moved.y()) > kDragStartDistance) {
            m_pressed = false;
            StartWindowDrag(1, m_ptPress);
        }
    }
    if (m_drag.IsActive()) {
        m_drag.Follow(global);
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
    if (m_drag.IsActive() && event->button() == Qt::LeftButton)
        EndWindowDrag(event->globalPosition().toPoint());
}

void COrgView::mouseDoubleClickEvent(QMouseEvent* event) {
    EditPageInImageEditor(event->position().toPoint());
    QWidget::mouseDoubleClickEvent(event);
}
