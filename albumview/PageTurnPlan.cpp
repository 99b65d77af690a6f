/*
 * Works out one turn's rectangles, the columns each frame shows, the sound's frame, the wait after
 * a frame and the final repaint, all from plain numbers, without drawing.
 */
#include "albumview/PageTurnPlan.h"

#include <algorithm>

RECT GrownPageRect(const RECT& pageRect) {
    return {pageRect.left, pageRect.top - 1, pageRect.right, pageRect.bottom + 1};
}

TurnAreas MakeTurnAreas(const RECT& pageRect, int swing) {
    TurnAreas areas;
    areas.animated = GrownPageRect(pageRect);
    // The captured area reaches the swing above and below the animated one, so it holds the page
    // corner at its highest and lowest.
    areas.captured = {areas.animated.left, areas.animated.top - swing, areas.animated.right,
                      areas.animated.bottom + swing};
    return areas;
}

RECT TurningPageRect(const RECT& animated, int fold) {
    return {animated.left, animated.top, animated.right - fold, animated.bottom};
}

int VisibleFrameWidth(TurnDirection direction, const TurnAreas& areas, int fold,
                      int shadowWidth) {
    const int whole = areas.captured.right - areas.captured.left;
    if (direction == TurnDirection::Forward)
        return whole;
    // Backward, the columns run from the captured left edge to the folded page's right edge plus
    // its shadow. For example left 0, right 100, fold 30 and shadow 6 give 76, held between 0 and
    // the whole width.
    const int unfolded = areas.animated.right - fold + shadowWidth - areas.captured.left;
    return std::clamp(unfolded, 0, whole);
}

bool SoundStartsBefore(int frame, const FlipParameters& p, bool soundFileExists) {
    return soundFileExists && frame == p.sound && frame < p.total;
}

int FrameWait(long long elapsedNs, int sleepMs) {
    constexpr long long kNsPerMs = 1'000'000;
    // A negative elapsed time counts as none. For example 8 ms after 5,400,000 ns leaves 2,600,000
    // ns, which rounds to 3 ms.
    const long long rest = static_cast<long long>(sleepMs) * kNsPerMs - std::max(elapsedNs, 0LL);
    return rest > 0 ? static_cast<int>((rest + kNsPerMs / 2) / kNsPerMs) : 0;
}

bool TurningPageIsPhoto(TurnDirection direction, int indexBeforeTurn, int newIndex) {
    return (direction == TurnDirection::Forward ? indexBeforeTurn : newIndex) >= 0;
}

RECT FinalRepaintRect(TurnDirection direction, const TurnAreas& areas, const FlipParameters& p) {
    RECT rect = areas.animated;
    if (direction == TurnDirection::Backward && p.total > 0)
        rect.right -= p.folds[static_cast<size_t>(p.total - 1)];
    return rect;
}
