/*
 * Implements the base page object: making it by class name, archiving its position, pen and brush,
 * and the handle geometry. HandlePoint's numbering is shared by drawing, hit testing, cursors and
 * dragging. Every change of position goes through MoveToRect, which repaints both the old area and
 * the new one.
 */
#include "albumview/DrawObj.h"

#include "albumview/AlbumView.h"
#include "albumview/Archive.h"
#include "albumview/ZELDoc.h"
#include "core/ui/UiHelpers.h"

#include <QPainter>

#include <algorithm>

namespace {

CDrawObj* MakeDrawObj() { return new CDrawObj; }

// The position rule of hit tests: left and top exclusive of the lower edge, bottom inclusive.
bool HoldsPoint(const RECT& rect, POINT point) {
    // For the rectangle {0, 0, 10, 10}, x 0 is inside and x 10 outside, while y 0 is outside and y
    // 10 inside.
    return rect.left <= point.x && point.x < rect.right && rect.top < point.y && point.y <= rect.bottom;
}

}  // namespace

const CRuntimeClass CDrawObj::classCDrawObj{"CDrawObj", 0, MakeDrawObj};

RECT NormalizedRect(const RECT& rect) {
    return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

CDrawObj::CDrawObj(const RECT& position) : m_position(position) {}

// Eleven 32-bit values and two 16-bit flags make 44 plus 4 bytes, written in this order; loading
// reads them back in the same order.
void CDrawObj::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(static_cast<uint32_t>(m_position.left));
        ar.WriteLong(static_cast<uint32_t>(m_position.top));
        ar.WriteLong(static_cast<uint32_t>(m_position.right));
        ar.WriteLong(static_cast<uint32_t>(m_position.bottom));
        ar.WriteWord(static_cast<WORD>(m_bPen));
        ar.WriteLong(m_logpen.lopnStyle);
        ar.WriteLong(static_cast<uint32_t>(m_logpen.lopnWidth.x));
        ar.WriteLong(static_cast<uint32_t>(m_logpen.lopnWidth.y));
        ar.WriteLong(m_logpen.lopnColor);
        ar.WriteWord(static_cast<WORD>(m_bBrush));
        ar.WriteLong(m_logbrush.lbStyle);
        ar.WriteLong(m_logbrush.lbColor);
        ar.WriteLong(m_logbrush.lbHatch);
        return;
    }
    // Read everything first so that a short archive leaves the object as it was.
    uint32_t position[4], pen[4], brush[3];
    WORD penEnabled = 0, brushEnabled = 0;
    for (uint32_t& value : position) ar.ReadLong(value);
    ar.ReadWord(penEnabled);
    for (uint32_t& value : pen) ar.ReadLong(value);
    ar.ReadWord(brushEnabled);
    for (uint32_t& value : brush) ar.ReadLong(value);
    // When a read fails nothing is assigned, not even the document pointer.
    if (!ar.IsGood()) return;
    m_pDocument = ar.m_pDocument;
    m_position = RECT{static_cast<LONG>(position[0]), static_cast<LONG>(position[1]),
                      static_cast<LONG>(position[2]), static_cast<LONG>(position[3])};
    m_bPen = penEnabled;
    m_logpen = LOGPEN{pen[0], POINT{static_cast<LONG>(pen[1]), static_cast<LONG>(pen[2])}, pen[3]};
    m_bBrush = brushEnabled;
    m_logbrush = LOGBRUSH{brush[0], brush[1], brush[2]};
}

// Handles run clockwise from the top-left corner: 1 top-left, 2 top middle, 3 top-right, 4 right
// middle, 5 bottom-right, 6 bottom middle, 7 bottom-left, 8 left middle; any other number gives
// top-left. Middles use integer halves, so left 0 and right 5 give x 2.
POINT CDrawObj::HandlePoint(int handle) const {
    const RECT& r = m_position;
    const LONG xCenter = r.left + (r.right - r.left) / 2;
    const LONG yCenter = r.top + (r.bottom - r.top) / 2;
    switch (handle) {
    case 2: return POINT{xCenter, r.top};
    case 3: return POINT{r.right, r.top};
    case 4: return POINT{r.right, yCenter};
    case 5: return POINT{r.right, r.bottom};
    case 6: return POINT{xCenter, r.bottom};
    case 7: return POINT{r.left, r.bottom};
    case 8: return POINT{r.left, yCenter};
    default: return POINT{r.left, r.top};
    }
}

// The two middles of each side share a cursor, and corners 3 and 7 share the rising diagonal; 1, 5
// and any other number get the falling diagonal.
Qt::CursorShape CDrawObj::CursorForHandle(int handle) const {
    switch (handle) {
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    default: return Qt::SizeFDiagCursor;
    }
}

void CDrawObj::SetPenColor(COLORREF color) {
    m_logpen.lopnColor = color;
    Invalidate();
}

void CDrawObj::SetBrushColor(COLORREF color) {
    m_logbrush.lbColor = color;
    Invalidate();
}

void CDrawObj::DrawSelection(QPainter& dc, TrackerState state) {
    if (state != selected && state != active) return;
    dc.save();
    // The inverting mode keeps each 7 by 7 handle square visible on any background; save and
    // restore keep that mode from reaching the focus rectangle and any later drawing.
    dc.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (int handle = 1; handle <= CountHandles(); ++handle) {
        POINT point = HandlePoint(handle);
        dc.fillRect(QRect(point.x - 3, point.y - 3, 7, 7), Qt::black);
    }
    dc.restore();
    DrawFocusRect(dc, NormalizedRect(m_position));
}

// An unchanged rectangle causes no repaint. Otherwise the old area is invalidated before the
// change and the new one after it, so both get repainted; with a view only that view is asked, and
// without one every view of the document is.
void CDrawObj::MoveToRect(const RECT& position, IAlbumView* view) {
    const RECT& now = m_position;
    if (position.left == now.left && position.top == now.top && position.right == now.right &&
        position.bottom == now.bottom) {
        return;
    }
    if (view) {
        view->InvalidateObject(this);
        m_position = position;
        view->InvalidateObject(this);
    } else {
        Invalidate();
        m_position = position;
        Invalidate();
    }
}

RECT CDrawObj::HandleRect(int handle, const IAlbumView& view) const {
    // The square is built in device units and converted back, so its size on screen stays the same
    // at any zoom.
    POINT device = view.LogicalToDevice(HandlePoint(handle));
    return view.DeviceRectToLogical(RECT{device.x - 3, device.y - 3, device.x + 3, device.y + 3});
}

int CDrawObj::HitTestHandle(POINT point, const IAlbumView& view, bool handles) const {
    if (!handles) return HoldsPoint(m_position, point) ? 1 : 0;
    // Handles are tried in order, so where the squares overlap on a small object the lower number
    // wins.
    for (int handle = 1; handle <= CountHandles(); ++handle) {
        if (HoldsPoint(HandleRect(handle, view), point)) return handle;
    }
    return 0;
}

bool CDrawObj::IntersectsRect(const RECT& rect) const {
    RECT a = NormalizedRect(m_position);
    RECT b = NormalizedRect(rect);
    RECT common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return !common.IsEmpty();
}

// Only the edges the handle sits on follow the point, so dragging past the opposite edge can leave
// right before left; IntersectsRect and DrawSelection normalize the rectangle before they use it.
void CDrawObj::DragHandle(int handle, POINT point, IAlbumView* view) {
    RECT position = m_position;
    switch (handle) {
    case 2: position.top = point.y; break;
    case 3: position.right = point.x, position.top = point.y; break;
    case 4: position.right = point.x; break;
    case 5: position.right = point.x, position.bottom = point.y; break;
    case 6: position.bottom = point.y; break;
    case 7: position.left = point.x, position.bottom = point.y; break;
    case 8: position.left = point.x; break;
    default: position.left = point.x, position.top = point.y; break;
    }
    // Because this goes through MoveToRect, picture classes, whose MoveToRect does nothing, ignore
    // the drag.
    MoveToRect(position, view);
}

void CDrawObj::Open(IAlbumView* view) {
    (void)view;
    EditProperties();
}

void CDrawObj::CopyPenAndBrushTo(CDrawObj& copy) const {
    copy.m_bPen = m_bPen;
    copy.m_logpen = m_logpen;
    copy.m_bBrush = m_bBrush;
    copy.m_logbrush = m_logbrush;
}

// Copies only the position, pen and brush; without a document the caller owns the copy.
CDrawObj* CDrawObj::CloneInto(CZELDoc* document) const {
    auto* copy = new CDrawObj(m_position);
    CopyPenAndBrushTo(*copy);
    if (document) document->Add(copy);
    return copy;
}

void CDrawObj::Delete() { delete this; }

void CDrawObj::Invalidate() {
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, kHintInvalidateObject, this);
}
