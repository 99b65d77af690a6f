#pragma once
// A window paints each frame with its layouts settled. A layout pass that comes after a frame
// (a dock or a bar taking its size, the bars' buttons changing state) repaints part of the
// window at once, and with shared-memory surfaces that paint waits for the display server to
// have taken in the frame before: tens of milliseconds for a maximized window's first frame on
// a busy machine, on the window's thread. Laid out just before the frame, the same pass goes
// into that frame instead.

class QWidget;

// Lays out now whatever waits to be laid out, until nothing is left.
void SettleLayouts();

// `window` is a top-level widget whose native window exists (QWidget::winId()).
void SettleLayoutsBeforeEachFrame(QWidget& window);
