/*
 * Builds the saver's full-screen frames and blends one into the next. SaverFrame centres a picture
 * on a black frame of the screen's size. PaintTransition draws the old frame and then the new one,
 * either faded in with opacity equal to the progress or clipped to the region RevealedArea grows
 * with the progress. The three square effects share Squares, which tiles the frame and keeps every
 * tile whose rank is below the progress.
 */
#include "players/SaverTransition.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace player {
namespace {

constexpr int kSquaresAcross = 16;

// The squares of a grid over the frame, revealed in an order given by `rank` (0..1 per square).
template <typename Rank>
QPainterPath Squares(QSize size, double progress, Rank rank) {
    QPainterPath path;
    // The tile side is the width divided by 16, rounded up, and at least 1 so that a zero width
    // does not divide by zero. For example, 1000×600 gives side 63, 16 columns and 10 rows. The
    // last row and column may run past the edge, where the clip has no effect.
    const int side = std::max(1, (size.width() + kSquaresAcross - 1) / kSquaresAcross);
    const int columns = (size.width() + side - 1) / side;
    const int rows = (size.height() + side - 1) / side;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The comparison is strict, so at progress 0 no tile shows, and tiles ranked 0 appear
            // as soon as the progress is above 0.
            if (rank(column, row, columns, rows) < progress)
                path.addRect(column * side, row * side, side, side);
        }
    }
    return path;
}

QPainterPath RevealedArea(QSize size, int effect, double progress) {
    const double w = size.width(), h = size.height();
    const double diagonal = std::hypot(w, h);
    QPainterPath path;
    switch (effect) {
    case kEffectCircleFadeIn: {
        // The radius grows to half the diagonal, the distance from the centre to each corner, so
        // the circle covers the frame at progress 1.
        const double r = diagonal / 2 * progress;
        path.addEllipse(QPointF(w / 2, h / 2), r, r);
        break;
    }
    case kEffectCircleFadeOut: {
        // The old picture shrinks into a circle; the new one is everything around it.
        const double r = diagonal / 2 * (1 - progress);
        path.addRect(0, 0, w, h);
        QPainterPath inner;
        inner.addEllipse(QPointF(w / 2, h / 2), r, r);
        path = path.subtracted(inner);
        break;
    }
    case kEffectCircleWipeOut: {
        // The circle is centred on the top-left corner, so its radius needs the whole diagonal to
        // reach the far corner.
        const double r = diagonal * progress;
        path.addEllipse(QPointF(0, 0), r, r);
        break;
    }
    case kEffectDiagonalFade: {
        // The reveal edge is the line x + y = reach, which runs up to w + h. For example, at
        // 800×600 and progress 0.5, reach is 700 and the polygon is (0,0), (700,0), (100,600),
        // (0,600).
        const double reach = (w + h) * progress;
        path.moveTo(0, 0);
        path.lineTo(std::min(reach, w), 0);
        if (reach > w)
            path.lineTo(w, reach - w);
        if (reach > h)
            path.lineTo(reach - h, h);
        path.lineTo(0, std::min(reach, h));
        path.closeSubpath();
        break;
    }
    case kEffectSquareLeftToRight:
        path = Squares(size, progress, [](int c, int r, int cs, int rs) {
            // The rank counts whole columns plus a fraction for the row, so tiles appear column by
            // column, top to bottom. For example, with 16 columns and 10 rows, column 3 row 5
            // ranks (3 + 0.5) / 16 ≈ 0.22.
            return (c + static_cast<double>(r) / rs) / cs;
        });
        break;
    case kEffectSquareSurround:
        path = Squares(size, progress, [](int c, int r, int cs, int rs) {
            // The ring is the tile's distance in tiles from the nearest edge, so the outer ring
            // (rank 0) shows first and the centre last.
            const int ring = std::min(std::min(c, cs - 1 - c), std::min(r, rs - 1 - r));
            const int rings = (std::min(cs, rs) + 1) / 2;
            return static_cast<double>(ring) / std::max(rings, 1);
        });
        break;
    case kEffectSquareTopToBottom:
        path = Squares(size, progress, [](int c, int r, int cs, int rs) {
            return (r + static_cast<double>(c) / cs) / rs;
        });
        break;
    default:
        break;
    }
    return path;
}

}  // namespace

void PaintTransition(QPainter& painter, const QImage& from, const QImage& to, int effect,
                     double progress) {
    // Out-of-range progress is clamped to 0..1, so callers may pass elapsed time over duration
    // past 1.
    progress = std::clamp(progress, 0.0, 1.0);
    painter.drawImage(0, 0, from);
    if (progress <= 0)
        return;
    // The cross-fade effect, 0 and any out-of-range number all fade in. At full progress every
    // effect ends with the new frame drawn opaque.
    if (progress >= 1 || effect == kEffectCrossFadeOut || effect <= kEffectRandom ||
        effect >= kSaverEffectCount) {
        painter.save();
        painter.setOpacity(progress >= 1 ? 1.0 : progress);
        painter.drawImage(0, 0, to);
        painter.restore();
        return;
    }
    painter.save();
    painter.setClipPath(RevealedArea(to.size(), effect, progress));
    painter.drawImage(0, 0, to);
    painter.restore();
}

QImage SaverFrame(const QImage& picture, QSize screen, bool enlarge) {
    QImage frame(screen, QImage::Format_RGB32);
    frame.fill(Qt::black);
    if (picture.isNull() || screen.isEmpty())
        return frame;
    QSize shown = picture.size();
    // A picture smaller than the screen keeps its own size unless enlarge is set; a larger one is
    // always scaled down to fit.
    if (enlarge || shown.width() > screen.width() || shown.height() > screen.height())
        shown = picture.size().scaled(screen, Qt::KeepAspectRatio);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // For example, a 1440×1080 picture on a 1920×1080 screen is placed at x 240, y 0.
    const QRect target(QPoint((screen.width() - shown.width()) / 2, (screen.height() - shown.height()) / 2), shown);
    painter.drawImage(target, picture);
    return frame;
}

}  // namespace player
