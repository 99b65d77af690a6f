#pragma once
// The screen saver's picture changes: the next picture takes the screen through one of eight
// transitions, drawn from the two full-screen frames and the progress of the change.

#include <QImage>
#include <QSize>

class QPainter;

namespace player {

// The transitions by their number in the settings ("screffects"); 0 picks one at random for
// every change.
enum SaverEffect {
    kEffectRandom = 0,
    kEffectCircleFadeIn,
    kEffectCircleFadeOut,
    kEffectCircleWipeOut,
    kEffectCrossFadeOut,
    kEffectDiagonalFade,
    kEffectSquareLeftToRight,
    kEffectSquareSurround,
    kEffectSquareTopToBottom,
};
constexpr int kSaverEffectCount = 9;

// Draws the change from `from` to `to` (both of the painter's size) at `progress` 0..1.
void PaintTransition(QPainter& painter, const QImage& from, const QImage& to, int effect,
                     double progress);

// The picture on a black screen of `screen` size: fitted to the screen keeping its proportions
// with `enlarge`, else centred at its own size (a larger one is reduced to fit).
QImage SaverFrame(const QImage& picture, QSize screen, bool enlarge);

}  // namespace player
