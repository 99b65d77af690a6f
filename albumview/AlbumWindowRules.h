#pragma once
// The album window's rules that do not depend on a live window: where each toolbar button goes,
// the size toggle, the resize zones of the window's edges and how a drag changes the window.

#include "platform/wintypes.h"

#include <QPoint>
#include <QSize>

// Left-button drags of the album window.
enum class DragMode { None = 0, Move, Top, Right, Bottom, TopRight, BottomRight };

// Whose toolbar row the album window shows: ZELapp's (with Exit Album and Edit), the player's
// (six page buttons and Setting), or the compact player's, which keeps its narrow row whatever
// the window's width.
enum class ToolbarStyle { Album, Player, CompactPlayer };

// Where the album windows of the programs differ, beyond their album and their files.
struct AlbumWindowStyle {
    ToolbarStyle toolbar = ToolbarStyle::Album;
    int hoverBand = 76;  // the header shows while the mouse is above this line or outside
    int moveBand = 53;   // the top band that shows the move cursor
    bool topResizeZones = true;        // the top edge and the top-right corner resize
    bool wholeWindowOnScreen = false;  // a moved window comes back whole, not just 50 pixels
    bool autoplayAtStart = false;      // the album plays by itself from its first display
    bool backdropHidesMinimize = true;
    bool centreAfterSizeToggle = false;
    // After a click on the page the hand at rest comes back at once.
    bool releaseRestoresPageCursor = false;
    // A backward turn shows the pressed hand over the page, as a forward click does.
    bool backwardTurnPressedCursor = false;
};

// Where the toolbar button of `slot` goes in a view `clientWidth` wide; (-1, -1) for a slot
// that has no place.
QPoint ToolbarButtonPosition(int slot, int clientWidth);
QPoint ToolbarButtonPosition(ToolbarStyle style, int slot, int clientWidth);

// The client size the size toggle moves to from `clientWidth` on a screen `screenWidth` wide.
QSize NextAlbumClientSize(int screenWidth, int clientWidth);
// Whether that toggle enlarges the window (the Size button's tooltip then reads "Large").
bool SizeToggleEnlarges(int screenWidth, int clientWidth);

// The resize zone of the window `rect` (screen coordinates) under `point`; Move elsewhere.
// The left edge and the left corners do not resize; without `topZones` neither do the top edge
// and the top-right corner.
DragMode DragZoneAt(const RECT& rect, POINT point, bool topZones = true);
// The cursor shape of a zone (an arrow for Move and None).
int DragZoneCursor(DragMode mode);

// The window rectangle after the mouse moved by (dx, dy) in the drag `mode`.
RECT ApplyDrag(RECT rect, DragMode mode, int dx, int dy);

// The window moved back so that at least `keep` pixels of it stay on the screen.
QPoint KeepOnScreen(const RECT& window, const RECT& screen, int keep = 50);
// The window moved back wholly onto the screen (its top-left corner first when it is larger).
QPoint KeepWholeOnScreen(const RECT& window, const RECT& screen);
