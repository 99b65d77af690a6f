#include "editor/document/LayerGeometry.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(LayerGeometry, FitKeepsAspectWithTheStoredPagesRounding) {
    const RECT box{80, 39, 808, 585};  // the album photo's rectangle on the working image
    struct Case {
        int w, h;
        RECT expected;
    } cases[] = {
        {2000, 1000, {80, 130, 807, 493}},  // 2000 x 0.364f truncates to 727, not 728
        {1200, 1600, {239, 39, 648, 585}},
        {1600, 1200, {80, 39, 808, 585}},
        {728, 546, {80, 39, 808, 585}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const RECT r = FitRectKeepAspect(&box, c.w, c.h);
        ExpectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
    ExpectRect(FitRectKeepAspect(nullptr, 100, 100), 0, 0, 0, 0);
    ExpectRect(FitRectKeepAspect(&box, 0, 100), 0, 0, 0, 0);
}

TEST(LayerGeometry, AnchorKeepsTheNamedCorner) {
    // 100 x 50 dragged to 200 x 200: the scale is 2, so the rectangle becomes 200 x 100.
    const RECT start{10, 20, 210, 220};
    struct Case {
        int corner;
        RECT expected;
    } cases[] = {
        {kKeepBottomRight, {10, 120, 210, 220}},
        {kKeepBottomLeft, {10, 120, 210, 220}},
        {kKeepTopLeft, {10, 20, 210, 120}},
        {kKeepTopRight, {10, 20, 210, 120}},
        {7, {10, 20, 210, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        RECT r = start;
        AnchorRectKeepAspect(r, 100, 50, c.corner);
        ExpectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
    // Narrowing keeps the other corner: the left edge moves when the right one is held.
    RECT r{0, 0, 300, 100};
    AnchorRectKeepAspect(r, 100, 100, kKeepBottomRight);
    ExpectRect(r, 200, 0, 300, 100);
}

TEST(LayerGeometry, ScaleRegionScalesInPlace) {
    QRegion region(QRect(10, 10, 10, 10));
    ScaleRegion(&region, 2.0f, 3.0f);
    EXPECT_EQ(region.boundingRect(), QRect(20, 30, 20, 30));
    ScaleRegion(nullptr, 2.0f, 2.0f);  // no region: nothing happens
}

}  // namespace
