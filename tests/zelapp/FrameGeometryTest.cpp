/*
 * Checks the frame's size rule: whatever rectangle is asked for, the result's height comes from
 * SkinHeightForWidth of its width, and the width is bounded, as 1200 becomes 1008 and 500 becomes
 * 600.
 */
#include "albumview/BookFrameGeometry.h"

#include <gtest/gtest.h>

namespace {
RECT Rect(int w, int h) { return RECT{0, 0, w, h}; }
}  // namespace

// When only the height changes, as from 571 to 631, the width grows to 880 instead, so a height
// drag resizes through the width.
TEST(FrameGeometry, SizeRuleFollowsTheWidth) {
    struct Case {
        const char* name;
        RECT previous, requested;
        int width, height;
    } cases[] = {
        {"too large", Rect(800, 572), Rect(1200, 900), 1008, 701},
        {"too narrow", Rect(800, 572), Rect(500, 572), 600, 445},
        {"height drag widens", Rect(800, 571), Rect(800, 631), 880, SkinHeightForWidth(880)},
        {"unchanged", Rect(800, 571), Rect(800, 571), 800, SkinHeightForWidth(800)},
        {"width drag", Rect(800, 571), Rect(900, 580), 900, SkinHeightForWidth(900)},
    };
    for (const auto& c : cases) {
        // The requested rectangle comes first and the previous one second; only the size of the
        // result is checked, not its position.
        const RECT r = ApplyFrameSizeRule(c.requested, c.previous);
        EXPECT_EQ(r.Width(), c.width) << c.name;
        EXPECT_EQ(r.Height(), c.height) << c.name;
    }
}

TEST(FrameGeometry, SkinHeightIsEvenBodyPlusBands) {
    EXPECT_EQ(SkinHeightForWidth(1008), 701);
    EXPECT_EQ(SkinHeightForWidth(600), 445);
    EXPECT_EQ(SkinHeightForWidth(800), 571);  // 786 * 624 / 994 = 493.4 -> 493 -> 494
}
