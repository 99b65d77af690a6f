#pragma once
// CRectTracker: the handles drawn around an object that can be moved or resized, their hit test
// and the rectangle a drag of one of them gives. Hit codes: 0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left, 4 top, 5 right, 6 bottom, 7 left, 8 middle, -1 nothing.

#include <QPoint>
#include <QRect>

class QPainter;

class CRectTracker {
public:
    static constexpr int kHandleSize = 7;
    enum HitCode : int { hitNothing = -1, hitMiddle = 8 };

    CRectTracker() = default;
    CRectTracker(const QRect& rect, bool handlesOutside) : m_rect(rect), m_outside(handlesOutside) {}

    const QRect& Rect() const { return m_rect; }
    int HitTest(QPoint point) const;
    // The rectangle after the handle `hit` was dragged by `delta` (normalised; never empty).
    QRect Dragged(int hit, QPoint delta) const;
    // The dotted rectangle with its handles.
    void Draw(QPainter& painter) const;
    // The area Draw paints, for repainting it away.
    QRect DrawnArea() const;
    static bool IsCorner(int hit) { return hit >= 0 && hit <= 3; }

private:
    QRect HandleRect(int hit) const;

    QRect m_rect;
    bool m_outside = false;
};
