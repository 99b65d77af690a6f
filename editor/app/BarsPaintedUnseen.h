#pragma once
// A window's first frame is the costliest it ever paints: the fonts' glyphs are drawn, the icons
// read and scaled and the style's pictures made the first time anything shows them, all in that
// one frame. On a busy desktop the window then stops answering for several times the work's own
// length. Painted once into scratch pictures before the window can be seen, the bars find all of
// it made when the window shows.

class QMainWindow;

// Paints each bar and dock of `window`, not yet shown and at the size it will show at, once
// where nobody sees it. The central part is left out: it holds no text or icons before a
// document opens, and at the window's size it would cost more than it saves.
void PaintBarsOnceUnseen(QMainWindow& window);
