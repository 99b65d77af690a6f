/*
 * Pure geometry for the album window: toolbar button places for each style, the two-step size
 * toggle, the edge zones that pick a drag mode, the rectangle a drag yields and how a moved window
 * is pulled back onto the screen. No state is kept; callers pass in widths and rectangles and
 * apply the results.
 */
#include "albumview/AlbumWindowRules.h"

#include <Qt>

#include <algorithm>

QPoint ToolbarButtonPosition(int slot, int clientWidth) {
    // Page buttons share the space left after the fixed parts. At clientWidth 800 the step is (800
    // - 304) / 8 = 62, so slot 3 goes to x = 171 + 186 = 357.
    const int step = (clientWidth - 304) / 8;
    if (slot >= 0 && slot <= 6)
        return QPoint(171 + slot * step, 16);
    // Slot 11 continues the row as an eighth position, and slots 7 to 10 are pinned to the right
    // edge. Any other slot gets no place.
    switch (slot) {
    case 11: return QPoint(171 + 7 * step, 16);
    case 7: return QPoint(clientWidth - 133, 16);
    case 8: return QPoint(clientWidth - 72, 7);
    case 10: return QPoint(clientWidth - 49, 7);
    case 9: return QPoint(clientWidth - 26, 7);
    default: return QPoint(-1, -1);
    }
}

QPoint ToolbarButtonPosition(ToolbarStyle style, int slot, int clientWidth) {
    switch (style) {
    case ToolbarStyle::Album: return ToolbarButtonPosition(slot, clientWidth);
    case ToolbarStyle::Player: {
        // Six steps here: at width 800 the step is (800 - 304) / 6 = 82, so slot 2 goes to x = 164
        // + 164 = 328.
        const int step = (clientWidth - 304) / 6;
        if (slot >= 0 && slot <= 5)
            return QPoint(164 + slot * step, 16);
        switch (slot) {
        case 6: return QPoint(clientWidth - 140, 16);
        case 8: return QPoint(clientWidth - 72, 7);
        case 10: return QPoint(clientWidth - 49, 7);
        case 9: return QPoint(clientWidth - 26, 7);
        default: return QPoint(-1, -1);
        }
    }
    case ToolbarStyle::CompactPlayer: {
        // The row is laid out for a 337-pixel window and stays so when the window grows.
        constexpr int right = 337;
        // The step is (337 - 196) / 6 = 23 whatever clientWidth is, so slot 5 always sits at x =
        // 114 + 115 = 229.
        if (slot >= 0 && slot <= 5)
            return QPoint(114 + slot * ((right - 196) / 6), 13);
        switch (slot) {
        case 6: return QPoint(right - 82, 13);
        case 10: return QPoint(300, 7);
        case 9: return QPoint(right - 18, 7);
        default: return QPoint(-1, -1);
        }
    }
    }
    // Reached only for a value outside the enum.
    return QPoint(-1, -1);
}

QSize NextAlbumClientSize(int screenWidth, int clientWidth) {
    // Trace: screen 1280 with client 800 gives 1008 x 702, and from 1008 the next test gives 800 x
    // 572. On a screen narrower than 1024, client 640 gives 800 x 572 and client 800 gives 640 x
    // 480.
    if (screenWidth >= 1024 && clientWidth < 1008)
        return QSize(1008, 702);
    if (screenWidth > 1024 || clientWidth < 800)
        return QSize(800, 572);
    if (screenWidth < 1024)
        return QSize(640, 480);
    return QSize(800, 572);
}

bool SizeToggleEnlarges(int screenWidth, int clientWidth) {
    // True exactly when NextAlbumClientSize returns a wider size for the same inputs.
    return screenWidth < 1024 ? clientWidth < 800 : clientWidth < 1008;
}

namespace {

bool Inside(int left, int top, int right, int bottom, POINT p) {
    // Half-open test: the left and top edges are inside, the right and bottom edges outside, as
    // with RECT.
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

}  // namespace

DragMode DragZoneAt(const RECT& r, POINT p, bool topZones) {
    // The tests run in order and the first hit wins. The top and bottom bands stop 10 pixels short
    // of the right edge, so the right-hand corners fall to the corner tests, and the right band
    // spares 10 pixels at top and bottom.
    if (topZones && Inside(r.left, r.top, r.right - 10, r.top + 6, p))
        return DragMode::Top;
    if (Inside(r.right - 6, r.top + 10, r.right, r.bottom - 10, p))
        return DragMode::Right;
    if (Inside(r.left, r.bottom - 6, r.right - 10, r.bottom, p))
        return DragMode::Bottom;
    if (topZones && Inside(r.right - 10, r.top, r.right, r.top + 10, p))
        return DragMode::TopRight;
    if (Inside(r.right - 10, r.bottom - 10, r.right, r.bottom, p))
        return DragMode::BottomRight;
    return DragMode::Move;
}

int DragZoneCursor(DragMode mode) {
    switch (mode) {
    case DragMode::Top:
    case DragMode::Bottom: return Qt::SizeVerCursor;
    case DragMode::Right: return Qt::SizeHorCursor;
    case DragMode::TopRight: return Qt::SizeBDiagCursor;
    case DragMode::BottomRight: return Qt::SizeFDiagCursor;
    case DragMode::Move: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// Only the edges the mode names move: Move shifts all four, and None leaves the rectangle as it
// is.
RECT ApplyDrag(RECT r, DragMode mode, int dx, int dy) {
    switch (mode) {
    case DragMode::Move:
        r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
        break;
    case DragMode::Top: r.top += dy; break;
    case DragMode::Right: r.right += dx; break;
    case DragMode::Bottom: r.bottom += dy; break;
    case DragMode::TopRight:
        r.top += dy, r.right += dx;
        break;
    case DragMode::BottomRight:
        r.bottom += dy, r.right += dx;
        break;
    case DragMode::None: break;
    }
    return r;
}

QPoint KeepOnScreen(const RECT& w, const RECT& s, int keep) {
    int x = w.left, y = w.top;
    // With a screen from 0 to 1920, a window 800 wide and keep 50, x stays within -750 to 1870, so
    // at least 50 pixels remain on either side. The window's top may not go above the screen's
    // top.
    x = std::clamp(x, s.left + keep - w.Width(), s.right - keep);
    y = std::clamp(y, s.top, s.bottom - keep);
    return QPoint(x, y);
}

QPoint KeepWholeOnScreen(const RECT& w, const RECT& s) {
    // min is applied first and max last, so a window wider or taller than the screen ends with its
    // left or top edge on the screen's edge.
    const int x = std::max(static_cast<int>(s.left), std::min(static_cast<int>(w.left), static_cast<int>(s.right - w.Width())));
    const int y = std::max(static_cast<int>(s.top), std::min(static_cast<int>(w.top), static_cast<int>(s.bottom - w.Height())));
    return QPoint(x, y);
}
