/*
 * Checks the helpers that step through an album's pages as a ring that passes through the front
 * and back covers, and the page rectangles worked out for a window size. Walk applies
 * NextPageIndex or PreviousPageIndex again and again and records each index it reaches.
 * Table-driven cases compare these walks, and the index OpeningIndex gives, with fixed expected
 * lists. The geometry test compares every rectangle with hand-computed values for three window
 * sizes.
 */
#include "albumview/PageGeometry.h"
#include "albumview/PageSequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Short aliases for the two cover indices and the not-open index keep the expected lists readable.
constexpr int F = kPageFrontCover, B = kPageBackCover, N = kPageNotOpen;

// The start index itself is not recorded: the result holds exactly steps entries, each one step on
// from the previous.
std::vector<int> Walk(int start, int count, int steps, bool forward) {
    std::vector<int> seen;
    int index = start;
    for (int i = 0; i < steps; ++i) {
        index = forward ? NextPageIndex(index, count) : PreviousPageIndex(index, count);
        seen.push_back(index);
    }
    return seen;
}

// With no photos the ring is just front and back cover, and kPageNotOpen steps forward onto the
// front cover and backward onto the back cover.
TEST(PageSequenceTest, PagesFormARingInBothDirections) {
    struct Case {
        int count;
        int start;
        bool forward;
        std::vector<int> expected;
    } cases[] = {
        {0, N, true, {F, B, F, B}},
        {0, N, false, {B, F, B}},
        {1, N, true, {F, 0, B, F}},
        {1, F, false, {B, 0, F}},
        {3, N, true, {F, 0, 1, 2, B, F}},
        {3, N, false, {B, 2, 1, 0, F, B}},
        // A start index beyond the album (the album shrank) falls to the back cover.
        {2, 5, true, {B, F}},
        {2, 5, false, {B, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " start " << c.start);
        EXPECT_EQ(Walk(c.start, c.count, static_cast<int>(c.expected.size()), c.forward), c.expected);
    }
}

// OpeningIndex followed by one forward step lands on the start page when it lies in 0 to count -
// 1, and otherwise on a cover: with 3 photos, start 3 gives the back cover and start -5 the front
// cover.
TEST(PageSequenceTest, OpeningStepsOntoTheStartPageOrTheFrontCover) {
    EXPECT_EQ(NextPageIndex(OpeningIndex(N), 3), F);
    EXPECT_EQ(NextPageIndex(OpeningIndex(0), 3), 0);
    EXPECT_EQ(NextPageIndex(OpeningIndex(2), 3), 2);
    EXPECT_EQ(NextPageIndex(OpeningIndex(3), 3), B);
    // A start page below the front cover never builds a photo page of a negative index.
    EXPECT_EQ(NextPageIndex(OpeningIndex(-5), 3), F);
    EXPECT_EQ(PageKindOf(F, 3), PageKind::FrontCover);
    EXPECT_EQ(PageKindOf(2, 3), PageKind::Photo);
    EXPECT_EQ(PageKindOf(B, 3), PageKind::BackCover);
}

// Compares all four edges of two rectangles.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Across all three sizes the header is always the top 64 rows at full width and the photo height
// is even: for width 1008 the photo spans rows 103 to 649, 546 rows.
TEST(PageGeometryTest, DesignWidthGivesTheDesignValuesAndEveryWidthScales) {
    struct Case {
        int width, height;
        RECT page, photo, strip;
    } cases[] = {
        {1008, 701, {16, 65, 994, 687}, {185, 103, 913, 649}, {16, 65, 106, 687}},
        // w = 786: photo height 431.75 rounds to 432.
        {800, 572, {13, 65, 786, 558}, {146, 95, 722, 527}, {13, 65, 84, 558}},
        // w = 500: photo height 274.6 rounds to the odd 275 and is made even.
        {514, 400, {9, 65, 500, 386}, {93, 84, 459, 360}, {9, 65, 54, 386}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const PageGeometry g = ComputePageGeometry(c.width, c.height);
        EXPECT_TRUE(Same(g.page, c.page));
        EXPECT_TRUE(Same(g.photo, c.photo));
        EXPECT_TRUE(Same(g.insideStrip, c.strip));
        EXPECT_TRUE(Same(g.header, RECT{0, 0, c.width, 64}));
        EXPECT_EQ((g.photo.bottom - g.photo.top) % 2, 0);
    }
}

}  // namespace
