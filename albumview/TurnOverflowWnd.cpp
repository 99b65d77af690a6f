/*
 * Shows the rows of a turn frame that fall below the view, in a frameless click-through window or
 * a child of the backdrop. ShowFrame gets the swung columns' outline from SwungRegion and copies
 * those rows of the frame. It then places the widget over them in screen or parent coordinates,
 * masks it to the outline and repaints at once. paintEvent only draws the copy.
 */
#include "albumview/TurnOverflowWnd.h"

#include "albumview/PageCurl.h"
#include "core/ui/WindowSystem.h"

#include <QPainter>

#include <cmath>

CTurnOverflowWnd::CTurnOverflowWnd(QWidget* backdrop)
    : QWidget(backdrop, backdrop ? Qt::Widget
                                 : Qt::Tool | Qt::FramelessWindowHint |
                                       Qt::WindowDoesNotAcceptFocus |
                                       Qt::X11BypassWindowManagerHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QRegion CTurnOverflowWnd::SwungRegion(int spineLeft, int turnWidth, int swing, int pageBottom,
                                      int firstRow) {
    QRegion region;
    if (turnWidth <= 2 || swing <= 0)
        return region;
    const double k = CurlSineFactor(turnWidth);
    // Runs of columns with the same swing make one rectangle each.
    int runStart = 2, runSwing = -1;
    // Adds the finished run as one rectangle from firstRow down to the page bottom plus its swing.
    // A run that does not swing down, or ends above firstRow, adds nothing.
    const auto close = [&](int end) {
        const int bottom = pageBottom + runSwing;
        if (runSwing > 0 && bottom > firstRow)
            region += QRect(spineLeft + runStart, firstRow, end - runStart, bottom - firstRow);
    };
    for (int c = 2; c < turnWidth; ++c) {
        // This is column c's downward swing, cut toward zero; columns 0 and 1 are never counted.
        const int m = static_cast<int>(std::sin(c * k) * swing);
        if (m != runSwing) {
            close(c);
            runStart = c;
            runSwing = m;
        }
    }
    close(turnWidth);
    return region;
}

void CTurnOverflowWnd::ShowFrame(const QImage& frame, const RECT& captured, const RECT& animated,
                                 int turnWidth, int swing, int viewHeight, QPoint viewOrigin) {
    // Wayland places no window of ours, and XWayland shows a compositor the window's whole
    // rectangle, black round the corner: there a window of its own is never shown.
    if (isWindow() && (CompositorPlacesWindows() || RunsThroughXWayland()))
        return;
    const QRegion swung =
        SwungRegion(animated.left, turnWidth, swing, animated.bottom, viewHeight);
    // The window is hidden when no column reaches below the view or the captured area ends within
    // it.
    if (swung.isEmpty() || captured.bottom <= viewHeight) {
        hide();
        return;
    }
    const QRect area(captured.left, viewHeight, captured.right - captured.left,
                     captured.bottom - viewHeight);
    // Frame row 0 is captured.top, so the rows below the view start at viewHeight − captured.top.
    // For example a top of −10 and a height of 700 start the copy at row 710.
    m_picture = frame.copy(QRect(0, viewHeight - captured.top, area.width(), area.height()));
    const QPoint onScreen = viewOrigin + area.topLeft();
    setGeometry(QRect(isWindow() ? onScreen : parentWidget()->mapFromGlobal(onScreen), area.size()));
    setMask(swung.translated(-area.topLeft()));
    if (!isVisible())
        show();
    raise();
    repaint();
}

void CTurnOverflowWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}
