/*
 * Composes the animation with two canvases. Step puts back the area saved under the previous frame
 * when its disposal was 2 or 3, draws the decoder's next frame onto the working canvas and records
 * every touched rectangle in m_changed. ShowWorking then swaps the canvases and copies those
 * rectangles from the newly shown canvas into the new working one, so the two stay identical
 * outside the frame being drawn.
 */
#include "core/image/GifAnimator.h"

#include <QPainter>

#include <cstring>

CGifAnimator::CGifAnimator(const CGifDecoder& decoder, QRgb background) {
    QImage canvas(decoder.CanvasWidth(), decoder.CanvasHeight(), QImage::Format_RGB32);
    canvas.fill(background);
    m_buffers[0] = canvas;
    // Both canvases start with the same background, as separate images.
    m_buffers[1] = canvas.copy();
}

void CGifAnimator::MarkChanged(const QRect& rect) {
    // Clipping to the canvas keeps ShowWorking's row copies inside the scanlines.
    m_changed += rect.intersected(Working().rect());
}

void CGifAnimator::ShowWorking() {
    // After the flip, the working canvas is the one shown before and is stale only in m_changed.
    m_shownIndex = 1 - m_shownIndex;
    const QImage& shown = m_buffers[m_shownIndex];
    QImage& working = Working();
    for (const QRect& rect : m_changed) {
        // Format_RGB32 has 4 bytes per pixel; a 10-pixel-wide rectangle copies 40 bytes per row.
        const size_t bytes = static_cast<size_t>(rect.width()) * 4;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            std::memcpy(working.scanLine(y) + static_cast<size_t>(rect.left()) * 4,
                        shown.constScanLine(y) + static_cast<size_t>(rect.left()) * 4, bytes);
        }
    }
    m_changed = QRegion();
}

CGifAnimator::Tick CGifAnimator::Step(CGifDecoder& decoder, bool paused) {
    Tick tick;
    // Restore to background and restore to previous both put back what lay under the frame.
    if (m_previousDisposal == 2 || m_previousDisposal == 3) {
        // A null saved area means nothing was saved, so there is nothing to put back.
        if (!m_savedArea.isNull()) {
            QPainter painter(&Working());
            // Source mode replaces the pixels instead of blending the saved ones over them.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(m_savedRect.topLeft(), m_savedArea);
            MarkChanged(m_savedRect);
        }
        m_savedArea = QImage();
    }
    // Cleared so a paused tick or a tick with no frame does not restore a second time.
    m_previousDisposal = 0;

    if (paused) {
        tick.changed = true;
    } else if (auto frame = decoder.NextFrame()) {
        const QRect place =
            QRect(frame->left, frame->top, frame->width, frame->height).intersected(Working().rect());
        if (frame->disposal == 2 || frame->disposal == 3) {
            m_savedRect = place;
            m_savedArea = Working().copy(m_savedRect);
        }
        DrawGifFrame(Working(), *frame);
        MarkChanged(place);
        ShowWorking();
        m_previousDisposal = frame->disposal;
        tick.changed = true;
    }
    const int delayCs = decoder.DelayCs();
    // Read after NextFrame, so it is the delay in force for the frame just drawn: 7 cs gives 70
    // ms, and 0 gives 50 ms.
    tick.delayMs = delayCs > 0 ? delayCs * 10 : kDefaultDelayMs;
    return tick;
}

void DrawGifFrame(QImage& canvas, const GifFrame& frame) {
    const QRect place =
        QRect(frame.left, frame.top, frame.width, frame.height).intersected(canvas.rect());
    for (int y = place.top(); y <= place.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = place.left(); x <= place.right(); ++x) {
            const QRgb color = frame.ColorAt(x - frame.left, y - frame.top);
            // Only RGB is compared, so every index whose colour matches the transparent entry's is
            // skipped.
            if (frame.transparent && (color & 0xFFFFFF) == frame.transparentColor)
                continue;
            // Alpha is forced opaque whatever the palette entry holds.
            row[x] = color | 0xFF000000;
        }
    }
}
