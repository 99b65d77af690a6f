#pragma once
// Composes the frames of an animated GIF on a canvas covering the part of the logical screen
// the frames use (its top-left corner at the screen's), one tick
// at a time, with transparency and the restore disposals. It touches no window, so the
// player's worker thread runs it and hands the finished canvas to the GUI thread.

#include <QImage>
#include <QRect>
#include <QRegion>

#include "core/image/GifDecoder.h"

class CGifAnimator {
public:
    static constexpr int kDefaultDelayMs = 50;

    // A canvas of the decoder's canvas size filled with the background colour (the dialog's
    // button face).
    CGifAnimator(const CGifDecoder& decoder, QRgb background);

    struct Tick {
        bool changed = false;  // the shown image was (re)drawn this tick
        int delayMs = kDefaultDelayMs;
    };

    // One tick: undo the previous frame when it asked for it, then either keep showing the
    // last picture (paused) or draw the next frame.
    Tick Step(CGifDecoder& decoder, bool paused);

    // The picture the owner shows: the canvas as it was after the last frame drawn.
    const QImage& Shown() const { return m_buffers[m_shownIndex]; }

private:
    // Changes the working canvas in `rect` by `change`, remembering the rectangle.
    QImage& Working() { return m_buffers[1 - m_shownIndex]; }
    void MarkChanged(const QRect& rect);
    // The working canvas becomes the shown one; the other is brought up to date by copying
    // only what changed since it was shown.
    void ShowWorking();

    // Two canvases: the one shown (handed to the owner, never written while shown) and the
    // working one. A step touches only the frame's rectangle and what it restores, so a step
    // costs no more than its frame.
    QImage m_buffers[2];
    int m_shownIndex = 0;
    QRegion m_changed;  // on the working canvas since the last ShowWorking
    QImage m_savedArea;
    QRect m_savedRect;
    int m_previousDisposal = 0;
};

// Copies the frame onto the canvas at its place; with transparency, pixels whose colour is
// the transparent entry's colour (whatever their index) leave the canvas as it was.
void DrawGifFrame(QImage& canvas, const GifFrame& frame);
