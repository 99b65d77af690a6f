#pragma once
// Where the organizer places its controls for a client size: the fixed layout rule of the
// view, its skin buttons, the splitter limits, the preview boxes and the window-size button.
// Kept as plain functions so the numbers can be checked without a window.

#include "platform/wintypes.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The tree ends at the splitter; a new view puts it at 300/994 of the design width.
int InitialSplitterPos(int clientWidth);
// The splitter never leaves 200 .. W*417/800. A Folder-Album label `labelWidth` wide above the
// tree moves its left end on: the label ends before the New Folder button, which stands left of
// the splitter, wherever the window's width allows.
int ClampSplitterPos(int x, int clientWidth, int labelWidth = 0);

// Where a skin button of a slot goes; `fromFile` is the place the layout file gives (slots 8,
// 9 keep its y, slots 15 and above take it whole). `buttonWidth` is not needed: every button
// keeps the size of its picture.
QPoint OrgButtonPlace(int slot, int clientWidth, int splitterPos, QPoint fromFile);

struct OrgControlRects {
    RECT splitterBar;
    RECT tree;
    RECT list;
};
OrgControlRects ComputeOrgControls(int clientWidth, int clientHeight, int splitterPos);

// The inside-page strip drawn at the page's left edge: 60/994 of the design width.
int InsideStripWidth(int clientWidth);

// The preview boxes by mode (0 Normal, 1 Photo, 2 Album Page); X the splitter, listBottom and
// listRight the file list's window edges in view coordinates.
struct PreviewBoxes {
    RECT photo;
    RECT page;
};
PreviewBoxes ComputePreviewBoxes(int mode, int X, int listBottom, int listRight);
RECT DescriptionPanelRect(int X, int listBottom, int listRight, int treeBottom);
RECT FileTextRect(int X, int listBottom, int listRight, int treeBottom);
RECT DescriptionLabelRect(int X, int listBottom, int listRight, int treeBottom);

// A preview box's label left of `box`, from `left` on: on the line at `lineTop` where it fits
// there, else broken over lines centred on that line and, where a word is still too wide, in
// a smaller font; never under the box.
struct PreviewLabelPlace {
    QRect rect;  // drawn with Qt::TextWordWrap, left and top aligned
    QFont font;
};
PreviewLabelPlace PlacePreviewLabel(const QFont& font, const QString& label, int left, int lineTop,
                                    const RECT& box);

// Window dragging inside the view: which zone a press at the screen point hits in the client
// rectangle `client` (screen coordinates): the window's resize zones (DragMode: 2 top edge,
// 3 right edge, 4 bottom edge, 5 top-right corner, 6 bottom-right), 1 the header band or the
// bottom strip (a move at once), 0 the body (a move only once the mouse went a few pixels).
int OrgDragZoneAt(const RECT& client, POINT screenPoint);
