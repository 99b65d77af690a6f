#include "albumview/PageTurnPlan.h"

#include <gtest/gtest.h>

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

FlipParameters Frames(std::initializer_list<int> folds) {
    FlipParameters p;
    p.total = static_cast<int>(folds.size());
    int i = 0;
    for (int fold : folds) p.folds[static_cast<size_t>(i++)] = fold;
    return p;
}

TEST(PageTurnPlanTest, AreasGrowThePageByAPixelAndTheSwing) {
    const TurnAreas areas = MakeTurnAreas({7, 52, 1001, 680}, 60);
    EXPECT_TRUE(SameRect(areas.animated, {7, 51, 1001, 681}));
    EXPECT_TRUE(SameRect(areas.captured, {7, -9, 1001, 741}));
    EXPECT_TRUE(SameRect(TurningPageRect(areas.animated, 75), {7, 51, 926, 681}));
}

TEST(PageTurnPlanTest, BackwardFramesShowOnlyTheUnfoldedPageAndItsShadow) {
    const TurnAreas areas = MakeTurnAreas({10, 20, 110, 80}, 5);
    EXPECT_EQ(VisibleFrameWidth(TurnDirection::Forward, areas, 60, 6), 100);
    EXPECT_EQ(VisibleFrameWidth(TurnDirection::Backward, areas, 60, 6), 46);
    // Never wider than the area, nor negative for a fold beyond the spine.
    EXPECT_EQ(VisibleFrameWidth(TurnDirection::Backward, areas, 0, 6), 100);
    EXPECT_EQ(VisibleFrameWidth(TurnDirection::Backward, areas, 200, 6), 0);
}

TEST(PageTurnPlanTest, SoundStartsOnceAtItsFrameAndOnlyWithAFile) {
    FlipParameters p = Frames({75, 100, 125, 150, 175, 225});
    p.sound = 4;
    int started = 0, at = -1;
    for (int i = 0; i < p.total; ++i)
        if (SoundStartsBefore(i, p, true)) ++started, at = i;
    EXPECT_EQ(started, 1);
    EXPECT_EQ(at, 4);
    EXPECT_FALSE(SoundStartsBefore(4, p, false));
    p.sound = 6;  // at or beyond the frame count: no sound
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(SoundStartsBefore(i, p, true)) << i;
}

TEST(PageTurnPlanTest, AlwaysWaitsTheRestOfTheFramePeriod) {
    // A frame computed in well under a millisecond still waits the whole period, so a fast
    // machine does not rush the turn; the rest is rounded to the nearest millisecond.
    constexpr long long ms = 1'000'000;
    struct Case {
        long long elapsedNs;
        int wait;
    };
    for (const Case& c : {Case{0, 80}, Case{300'000, 80}, Case{600'000, 79}, Case{1 * ms, 79},
                          Case{30 * ms, 50}, Case{79 * ms, 1}, Case{80 * ms, 0},
                          Case{500 * ms, 0}, Case{-3, 80}})
        EXPECT_EQ(FrameWait(c.elapsedNs, 80), c.wait) << c.elapsedNs;
}

TEST(PageTurnPlanTest, LightBandOnlyWhereAPhotoPageTurns) {
    // Forward the page shown before the turn turns; backward the new page.
    EXPECT_TRUE(TurningPageIsPhoto(TurnDirection::Forward, 0, 1));
    EXPECT_TRUE(TurningPageIsPhoto(TurnDirection::Forward, 3, -998));  // to the back cover
    EXPECT_FALSE(TurningPageIsPhoto(TurnDirection::Forward, -1, 0));   // from the front cover
    EXPECT_TRUE(TurningPageIsPhoto(TurnDirection::Backward, 1, 0));
    EXPECT_FALSE(TurningPageIsPhoto(TurnDirection::Backward, 0, -1));  // to the front cover
    EXPECT_FALSE(TurningPageIsPhoto(TurnDirection::Backward, -1, -998));
}

TEST(PageTurnPlanTest, EndRepaintsTheLastFramesTurningPage) {
    const TurnAreas areas = MakeTurnAreas({10, 20, 110, 80}, 5);
    const FlipParameters p = Frames({90, 50, 20});
    EXPECT_TRUE(SameRect(FinalRepaintRect(TurnDirection::Forward, areas, p), {10, 19, 110, 81}));
    EXPECT_TRUE(SameRect(FinalRepaintRect(TurnDirection::Backward, areas, p), {10, 19, 90, 81}));
    // Without frames the whole page is drawn again.
    EXPECT_TRUE(SameRect(FinalRepaintRect(TurnDirection::Backward, areas, Frames({})),
                     {10, 19, 110, 81}));
}

}  // namespace
