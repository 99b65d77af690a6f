#pragma once
// The album window's rules that do not depend on a live window: where each toolbar button goes,
// the size toggle, the resize zones of the window's edges and how a drag changes the window.

#include "platform/wintypes.h"

#include <QPoint>
#include <QSize>

// Left-button drags of the album window.
enum class DragMode { None = 0, Move, Top, Right, Bottom, TopRight, BottomRight };

// Where the toolbar button of `slot` goes in a view `clientWidth` wide; (-1, -1) for a slot
// that has no place.
QPoint ToolbarButtonPosition(int slot, int clientWidth);

// The client size the size toggle moves to from `clientWidth` on a screen `screenWidth` wide.
QSize NextAlbumClientSize(int screenWidth, int clientWidth);
// Whether that toggle enlarges the window (the Size button's tooltip then reads "Large").
bool SizeToggleEnlarges(int screenWidth, int clientWidth);

// The resize zone of the window `rect` (screen coordinates) under `point`; Move elsewhere.
// The left edge and the left corners do not resize.
DragMode DragZoneAt(const RECT& rect, POINT point);
// The cursor shape of a zone (an arrow for Move and None).
int DragZoneCursor(DragMode mode);

// The window rectangle after the mouse moved by (dx, dy) in the drag `mode`.
RECT ApplyDrag(RECT rect, DragMode mode, int dx, int dy);

// The window moved back so that at least `keep` pixels of it stay on the screen.
QPoint KeepOnScreen(const RECT& window, const RECT& screen, int keep = 50);
