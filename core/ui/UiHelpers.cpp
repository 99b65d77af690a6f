/*
 * Window and focus-drawing helpers. Clamping turns a widget's frame into an exclusive-edge RECT
 * and moves the window only when the computed position differs. The focus rectangles collect
 * dotted outline pixels, one ring per inset, and invert them all in one XOR pass.
 */
#include "core/ui/UiHelpers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kVisibleMargin = 50;
constexpr int kFocusThickness = 4;

// Every other pixel of the rectangle's outline, each once: inverting one twice would undo it.
void AddDottedOutline(QPolygon& points, const RECT& r) {
    // Only pixels with an even x + y are kept: for RECT{0,0,3,3} that gives (0,0), (2,0), (0,2)
    // and (2,2).
    const auto add = [&points](int x, int y) {
        if ((x + y) % 2 == 0)
            points << QPoint(x, y);
    };
    for (int x = r.left; x < r.right; ++x) {
        add(x, r.top);
        // A one-pixel-high rectangle would otherwise add its single row twice, and the second
        // inversion would cancel the first.
        if (r.bottom - 1 > r.top)
            add(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        add(r.left, y);
        if (r.right - 1 > r.left)
            add(r.right - 1, y);
    }
}

}  // namespace

POINT ClampedWindowPosition(const RECT& frame, int screenWidth, int screenHeight) {
    POINT offset;
    if (frame.bottom < kVisibleMargin)
        offset.y = kVisibleMargin - frame.bottom;
    // A later check on the same axis overrides an earlier one. A frame with left -200 and right 30
    // gets x offset 50 - 30 = 20, landing at left -180 with 50 pixels showing.
    if (frame.left > screenWidth - kVisibleMargin)
        offset.x = screenWidth - kVisibleMargin - frame.left;
    if (frame.right < kVisibleMargin)
        offset.x = kVisibleMargin - frame.right;
    if (frame.top > screenHeight - kVisibleMargin) {
        offset.y = screenHeight - kVisibleMargin - frame.top;
    }
    return POINT{frame.left + offset.x, frame.top + offset.y};
}

void ClampWindowToScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    const QRect frame = window->frameGeometry();
    const RECT rect{frame.left(), frame.top(), frame.left() + frame.width(),
                    frame.top() + frame.height()};
    const POINT position =
        ClampedWindowPosition(rect, screen->geometry().width(), screen->geometry().height());
    if (position.x != rect.left || position.y != rect.top)
        window->move(position.x, position.y);
}

namespace {

void DrawFocusRings(QPainter& painter, const RECT& rect, int thickness) {
    QPolygon points;
    for (int inset = 0; inset < thickness; ++inset) {
        const RECT ring{rect.left + inset, rect.top + inset, rect.right - inset,
                        rect.bottom - inset};
        if (ring.IsEmpty())
            break;
        AddDottedOutline(points, ring);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // XOR with white inverts each listed pixel. With antialiasing off and a zero-width cosmetic
    // pen, each point touches exactly one pixel, which keeps the drawing reversible.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPoints(points);
    painter.restore();
}

}  // namespace

void DrawThickFocusRect(QPainter& painter, const RECT& rect) {
    DrawFocusRings(painter, rect, kFocusThickness);
}

void DrawFocusRect(QPainter& painter, const RECT& rect) { DrawFocusRings(painter, rect, 1); }
