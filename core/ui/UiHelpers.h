#pragma once
// Small window and drawing helpers shared by the dialogs.

#include "platform/wintypes.h"

class QPainter;
class QWidget;

// Moves the window, without resizing it, so that at least 50 pixels of it stay on the primary
// screen. A window already in reach is left where it is.
void ClampWindowToScreen(QWidget* window);

// The window position ClampWindowToScreen moves to, for a window frame `frame` (right and bottom
// exclusive) on a screen `screenWidth` x `screenHeight`.
POINT ClampedWindowPosition(const RECT& frame, int screenWidth, int screenHeight);

// A focus rectangle four pixels thick: `rect` (right and bottom exclusive) and three more, each
// inset by one pixel. It is drawn by inverting a dotted pattern, so a second call with the same
// rectangle erases it. Needs a raster paint device (widgets, QImage, QPixmap).
void DrawThickFocusRect(QPainter& painter, const RECT& rect);
// The one-pixel focus rectangle of `rect`, drawn the same inverting way.
void DrawFocusRect(QPainter& painter, const RECT& rect);
