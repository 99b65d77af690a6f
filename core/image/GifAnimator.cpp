#include "core/image/GifAnimator.h"

#include <QPainter>

CGifAnimator::CGifAnimator(const CGifDecoder& decoder, QRgb background)
    : m_canvas(decoder.ScreenWidth(), decoder.ScreenHeight(), QImage::Format_RGB32) {
    m_canvas.fill(background);
    m_shown = m_canvas;
}

CGifAnimator::Tick CGifAnimator::Step(CGifDecoder& decoder, bool paused) {
    Tick tick;
    // Restore to background and restore to previous both put back what lay under the frame.
    if (m_previousDisposal == 2 || m_previousDisposal == 3) {
        if (!m_savedArea.isNull()) {
            QPainter painter(&m_canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(m_savedRect.topLeft(), m_savedArea);
        }
        m_savedArea = QImage();
    }
    m_previousDisposal = 0;

    if (paused) {
        tick.changed = true;
    } else if (auto frame = decoder.NextFrame()) {
        if (frame->disposal == 2 || frame->disposal == 3) {
            m_savedRect = QRect(frame->left, frame->top, frame->width, frame->height)
                              .intersected(m_canvas.rect());
            m_savedArea = m_canvas.copy(m_savedRect);
        }
        DrawGifFrame(m_canvas, *frame);
        m_shown = m_canvas.copy();
        m_previousDisposal = frame->disposal;
        tick.changed = true;
    }
    const int delayCs = decoder.DelayCs();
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
            if (frame.transparent && (color & 0xFFFFFF) == frame.transparentColor)
                continue;
            row[x] = color | 0xFF000000;
        }
    }
}
