/*
 * Places eight square handles on the corners and edge middles of a rectangle, either just outside
 * or just inside it. HitTest finds which handle or the body a point is on, Dragged turns that code
 * and a pointer offset into a new rectangle, and Draw and DrawnArea paint it and give its extent
 * for repainting.
 */
#include "editor/app/RectTracker.h"

#include <QPainter>

QRect CRectTracker::HandleRect(int hit) const {
    const QRect r = m_rect;
    const int s = kHandleSize;
    // Outside handles sit just past each edge, inside ones just within it: left 10, width 20 puts
    // the right handle at x 30 outside, at 23 inside.
    const int left = m_outside ? r.left() - s : r.left();
    const int right = m_outside ? r.right() + 1 : r.right() + 1 - s;
    const int top = m_outside ? r.top() - s : r.top();
    const int bottom = m_outside ? r.bottom() + 1 : r.bottom() + 1 - s;
    // Centres a handle on the edge: left 10, width 20 gives 10 + 13 / 2 = 16.
    const int midX = r.left() + (r.width() - s) / 2;
    const int midY = r.top() + (r.height() - s) / 2;
    switch (hit) {
        case 0: return QRect(left, top, s, s);
        case 1: return QRect(right, top, s, s);
        case 2: return QRect(right, bottom, s, s);
        case 3: return QRect(left, bottom, s, s);
        case 4: return QRect(midX, top, s, s);
        case 5: return QRect(right, midY, s, s);
        case 6: return QRect(midX, bottom, s, s);
        case 7: return QRect(left, midY, s, s);
        default: return {};
    }
}

int CRectTracker::HitTest(QPoint point) const {
    if (m_rect.isEmpty())
        return hitNothing;
    // Handles are tested before the body, and lower codes first, so on a small rectangle an
    // overlapping corner wins over an edge handle.
    for (int hit = 0; hit < 8; ++hit) {
        if (HandleRect(hit).contains(point))
            return hit;
    }
    return m_rect.contains(point) ? hitMiddle : hitNothing;
}

QRect CRectTracker::Dragged(int hit, QPoint delta) const {
    int left = m_rect.left(), top = m_rect.top();
    // Right and bottom are exclusive edges here, unlike QRect's right() and bottom().
    int right = m_rect.left() + m_rect.width(), bottom = m_rect.top() + m_rect.height();
    const bool moveLeft = hit == 0 || hit == 3 || hit == 7 || hit == hitMiddle;
    const bool moveRight = hit == 1 || hit == 2 || hit == 5 || hit == hitMiddle;
    const bool moveTop = hit == 0 || hit == 1 || hit == 4 || hit == hitMiddle;
    const bool moveBottom = hit == 2 || hit == 3 || hit == 6 || hit == hitMiddle;
    if (moveLeft) left += delta.x();
    if (moveRight) right += delta.x();
    if (moveTop) top += delta.y();
    if (moveBottom) bottom += delta.y();
    // A handle dragged past the opposite edge flips the rectangle.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Never narrower or lower than one pixel: a placement must keep a size.
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

void CRectTracker::Draw(QPainter& painter) const {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(m_rect.adjusted(0, 0, -1, -1));
    for (int hit = 0; hit < 8; ++hit) painter.fillRect(HandleRect(hit), Qt::black);
    painter.restore();
}

QRect CRectTracker::DrawnArea() const {
    // One pixel beyond the handle size also covers outside handles.
    const int s = kHandleSize + 1;
    return m_rect.adjusted(-s, -s, s, s);
}
