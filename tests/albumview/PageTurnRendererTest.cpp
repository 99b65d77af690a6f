#include "albumview/PageTurnRenderer.h"

#include "PageCurlTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace curltest;

namespace {

// What a frame shows where the turning page is not: forward the new page (in the page's rows)
// over the captured screen, backward the screen alone.
QRgb Beneath(TurnDirection direction, int r) {
    const bool pageRow = r >= kPageBottom && r < kPageTop;
    return direction == TurnDirection::Forward && pageRow ? kUnder : kScreen;
}

QRgb Darker(QRgb colour, int by) {
    const auto channel = [by](int v) { return std::max(v - by, 0); };
    return qRgb(channel(qRed(colour)), channel(qGreen(colour)), channel(qBlue(colour)));
}

QRgb Brighter(QRgb colour, int by) {
    const auto channel = [by](int v) { return std::min(v + by, 255); };
    return qRgb(channel(qRed(colour)), channel(qGreen(colour)), channel(qBlue(colour)));
}

// The page's rows as colours that tell its rows (blue) and columns (green) apart.
QImage GradientPage() {
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            page.setPixel(x, y, qRgb(0, x * 255 / (kPageWidth - 1), 2 * (kPageHeight - 1 - y)));
    return page;
}

struct TurnCase {
    const char* name;
    int fold;
    TurnDirection direction;
};

class PageTurnFrames : public ::testing::TestWithParam<TurnCase> {};

// Every pixel of a frame: the turning page fills its width, each column from M rows below the
// page to M rows above it (flat where M is below 1 and on the two spine columns), its edge
// column grey; what lies beside and beyond it is untouched.
TEST_P(PageTurnFrames, TurningPageCoversItsSwungColumns) {
    const TurnCase& tc = GetParam();
    const ScenePictures scene;
    CPageTurnRenderer renderer;
    ASSERT_TRUE(scene.Begin(renderer, tc.direction));
    const QImage* frame = renderer.DrawFrame(Turning(tc.fold));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->size(), QSize(kPageWidth, kAreaHeight));

    const int width = kPageWidth - tc.fold;
    for (int c = 0; c < kPageWidth; ++c) {
        const int m = c >= 2 && c < width ? std::max(SwingOf(c, width), 0) : 0;
        const bool swung = m >= 1;
        const QRgb colour = c == width - 1 && swung ? qRgb(102, 102, 102) : kTurning;
        for (int r = 0; r < kAreaHeight; ++r) {
            const bool onPage = c < width && (swung ? r >= kPageBottom - m && r < kPageTop + m
                                                    : r >= kPageBottom && r < kPageTop);
            ASSERT_EQ(At(*frame, r, c), onPage ? colour : Beneath(tc.direction, r))
                << "column " << c << " row " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartMiddleEnd, PageTurnFrames,
                         ::testing::Values(TurnCase{"ForwardStart", 5, TurnDirection::Forward},
                                           TurnCase{"ForwardMiddle", 100, TurnDirection::Forward},
                                           TurnCase{"ForwardEnd", 170, TurnDirection::Forward},
                                           TurnCase{"BackwardStart", 170, TurnDirection::Backward},
                                           TurnCase{"BackwardMiddle", 100, TurnDirection::Backward},
                                           TurnCase{"BackwardEnd", 5, TurnDirection::Backward},
                                           TurnCase{"TwoColumns", 198, TurnDirection::Forward},
                                           TurnCase{"OneColumn", 199, TurnDirection::Backward},
                                           TurnCase{"NoColumn", 200, TurnDirection::Forward}),
                         [](const auto& info) { return std::string(info.param.name); });

// A swung column shows the page upright and squeezed: its bottom row near the page's bottom,
// its top row near the page's top, the rows in order, and the page column that its place
// across the narrowed page stands for. The spine columns keep the page's own pixels.
TEST(PageTurnRenderer, SwungColumnShowsPageUprightSqueezedAndMirrored) {
    ScenePictures scene;
    scene.page = GradientPage();
    CPageTurnRenderer renderer;
    ASSERT_TRUE(scene.Begin(renderer, TurnDirection::Forward));
    const QImage* frame = renderer.DrawFrame(Turning(100));
    ASSERT_NE(frame, nullptr);

    const int c = 50;
    const int m = SwingOf(c, 100);
    ASSERT_GE(m, 10);
    EXPECT_LE(qBlue(At(*frame, kPageBottom - m, c)), 2);
    EXPECT_GE(qBlue(At(*frame, kPageTop + m - 1, c)), 2 * (kPageHeight - 1) - 2);
    for (int r = kPageBottom - m + 1; r < kPageTop + m; ++r) {
        ASSERT_GE(qBlue(At(*frame, r, c)), qBlue(At(*frame, r - 1, c))) << "row " << r;
        ASSERT_NEAR(qGreen(At(*frame, r, c)), 100 * 255 / (kPageWidth - 1), 2) << "row " << r;
    }
    // Near the free edge the page's right end shows, not a cut-off middle.
    EXPECT_GE(qGreen(At(*frame, kAreaHeight / 2, 98)), 250);
    for (int r = kPageBottom; r < kPageTop; ++r) {
        ASSERT_EQ(At(*frame, r, 0), qRgb(0, 0, 2 * (r - kPageBottom)));
        ASSERT_EQ(At(*frame, r, 1), qRgb(0, 1, 2 * (r - kPageBottom)));
    }
    // The upper half mirrors the lower half: frame row H - r shows page row u - s where row r
    // shows page row s, so the blue of the two (which counts the page's rows) adds up to the
    // same sum all the way up.
    for (int column : {20, 50, 90}) {
        const int swing = SwingOf(column, 100);
        ASSERT_GE(swing, 1);
        int compared = 0;
        for (int r = kPageBottom - swing + 1; r < kAreaHeight / 2; ++r) {
            const QRgb lower = At(*frame, r, column), upper = At(*frame, kAreaHeight - r, column);
            if (qRed(lower) != 0 || qRed(upper) != 0)
                continue;  // not the page's gradient (its edge, or outside the swing)
            ASSERT_EQ(qBlue(lower) + qBlue(upper), 2 * kPageHeight)
                << "column " << column << " row " << r;
            ++compared;
        }
        EXPECT_GT(compared, kPageHeight / 3) << "column " << column;
    }
}

// The shadow darkens the columns right of the edge, deepest next to it, from its bottom row to
// the middle and mirrored down from the top from its top row; the darkening stops at 0.
TEST(PageTurnRenderer, ShadowDarkensBesideTheEdge) {
    const ScenePictures scene;
    CPageTurnRenderer renderer;
    ASSERT_TRUE(scene.Begin(renderer, TurnDirection::Forward));
    EXPECT_EQ(renderer.shadowBottom, kSwing + 6);
    EXPECT_EQ(renderer.shadowTop, kSwing + 9);
    renderer.shadow = 1;
    renderer.shadowWidth = 8;
    renderer.shadowPower = 50;
    renderer.shadowBottom = 25;
    renderer.shadowTop = 30;
    const QImage* frame = renderer.DrawFrame(Turning(100));
    ASSERT_NE(frame, nullptr);

    const int middle = kAreaHeight / 2;
    for (int c = 100; c < 112; ++c) {
        const int darken = c < 108 ? 50 * (108 - c) / 10 : 0;
        for (int r = 0; r < kAreaHeight; ++r) {
            const bool lower = r >= 25 && r <= middle;
            const bool upper = kAreaHeight - r >= 30 && r >= middle;
            const QRgb expected =
                Darker(Beneath(TurnDirection::Forward, r), lower || upper ? darken : 0);
            ASSERT_EQ(At(*frame, r, c), expected) << "column " << c << " row " << r;
        }
    }
}

TEST(PageTurnRenderer, ShadowNeverReachesTheLastColumn) {
    const ScenePictures scene;
    CPageTurnRenderer renderer;
    ASSERT_TRUE(scene.Begin(renderer, TurnDirection::Backward));
    renderer.shadow = 1;
    renderer.shadowWidth = 8;
    renderer.shadowPower = 50;
    const QImage* frame = renderer.DrawFrame(Turning(3));
    ASSERT_NE(frame, nullptr);
    const int middle = kAreaHeight / 2;
    EXPECT_EQ(At(*frame, middle, 197), Darker(kScreen, 10));
    EXPECT_EQ(At(*frame, middle, 198), Darker(kScreen, 5));
    EXPECT_EQ(At(*frame, middle, 199), kScreen);
}

// Without swing the band covers rows D + 3 to T - 2, brightest at its middle column; with a
// slant it moves right by the row counter (2 on its first row, one more on each row below).
TEST(PageTurnRenderer, LightBandWithoutSwing) {
    const QImage screen = Screen();
    const QImage page = Filled(kPageWidth, kPageHeight, kTurning);
    for (const int arc : {0, 100}) {
        CPageTurnRenderer renderer;
        renderer.shadow = 0;
        ASSERT_TRUE(renderer.Begin(screen, RECT{10, 5, 210, 105}, &page, 0));
        renderer.SetLighting(1, 40, 80, 30);
        renderer.lightArc = arc;
        const QImage* frame = renderer.DrawFrame(RECT{10, 5, 160, 105});
        ASSERT_NE(frame, nullptr);
        for (int r = 0; r < kPageHeight; ++r) {
            const int shift = arc == 0 ? 0 : 2 + (kPageHeight - 2 - r);
            const bool band = r >= 3 && r <= kPageHeight - 2;
            if (!band) {
                ASSERT_EQ(At(*frame, r, 60), kTurning) << "arc " << arc << " row " << r;
                continue;
            }
            if (80 + shift > 150) {
                // Cut off at the turning page's edge, where it is steeper.
                ASSERT_EQ(At(*frame, r, 150), kScreen) << "row " << r;
                continue;
            }
            ASSERT_EQ(At(*frame, r, 60 + shift), Brighter(kTurning, 30))
                << "arc " << arc << " row " << r;
            ASSERT_EQ(At(*frame, r, 61 + shift), Brighter(kTurning, 30 * 19 / 20));
            ASSERT_EQ(At(*frame, r, 40 + shift), kTurning);
        }
    }
}

// A band whose left column lies at or beyond the turning page's edge draws nothing.
TEST(PageTurnRenderer, LightBandBeyondTheEdgeDrawsNothing) {
    const ScenePictures scene;
    CPageTurnRenderer plain, lit;
    ASSERT_TRUE(scene.Begin(plain, TurnDirection::Forward));
    ASSERT_TRUE(scene.Begin(lit, TurnDirection::Forward));
    lit.SetLighting(1, 100, 180, 60);
    EXPECT_EQ(*lit.DrawFrame(Turning(100)), *plain.DrawFrame(Turning(100)));
    // Moved back onto the page it shows.
    lit.SetLighting(1, 20, 80, 60);
    EXPECT_NE(*lit.DrawFrame(Turning(100)), *plain.DrawFrame(Turning(100)));
}

// The last image: forward the capture with the new page in it; backward the capture with the
// turning page pasted whole e rows below its top. The screen beyond the area never shows.
TEST(PageTurnRenderer, FinishShowsTheTurnedPage) {
    const ScenePictures scene;
    for (const TurnDirection direction : {TurnDirection::Forward, TurnDirection::Backward}) {
        CPageTurnRenderer renderer;
        ASSERT_TRUE(scene.Begin(renderer, direction));
        ASSERT_NE(renderer.DrawFrame(Turning(100)), nullptr);
        const QImage* last = renderer.Finish(direction);
        ASSERT_NE(last, nullptr);
        ASSERT_EQ(last->size(), QSize(kPageWidth, kAreaHeight));
        for (int r = 0; r < kAreaHeight; ++r) {
            const bool pageRow = r >= kPageBottom && r < kPageTop;
            const QRgb expected = !pageRow                              ? kScreen
                                  : direction == TurnDirection::Forward ? kUnder
                                                                        : kTurning;
            for (int c = 0; c < kPageWidth; ++c)
                ASSERT_EQ(At(*last, r, c), expected) << "row " << r << " column " << c;
        }
    }
}

// Each frame starts from the capture again, in the same buffer.
TEST(PageTurnRenderer, FramesAreRefilledInPlace) {
    const ScenePictures scene;
    CPageTurnRenderer renderer;
    ASSERT_TRUE(scene.Begin(renderer, TurnDirection::Forward));
    const QImage* first = renderer.DrawFrame(Turning(5));
    ASSERT_NE(first, nullptr);
    const uchar* bits = first->constBits();
    const QImage* later = renderer.DrawFrame(Turning(170));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->constBits(), bits);
    EXPECT_EQ(At(*later, kAreaHeight / 2, 100), kUnder);
    EXPECT_EQ(At(*later, kPageBottom - 1, 100), kScreen);
}

// The buffers stay from turn to turn while the area keeps its size, and every turn still shows
// its own capture; an area of another size (the window was resized) gets buffers of its size.
// Each frame must match the one a fresh renderer draws from the same pictures.
TEST(PageTurnRenderer, BuffersStayForTheNextTurnUnlessTheSizeChanges) {
    ScenePictures scene;
    const auto fresh = [&](const RECT& area) {
        CPageTurnRenderer renderer;
        renderer.shadow = 0;
        EXPECT_TRUE(renderer.Begin(scene.screen, area, &scene.page, kSwing, &scene.under,
                                   QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, kSwing)));
        return *renderer.DrawFrame(Turning(100));
    };
    CPageTurnRenderer renderer;
    const auto turn = [&](const RECT& area) {
        renderer.shadow = 0;
        EXPECT_TRUE(renderer.Begin(scene.screen, area, &scene.page, kSwing, &scene.under,
                                   QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, kSwing)));
        const QImage* frame = renderer.DrawFrame(Turning(100));
        EXPECT_NE(frame, nullptr);
        EXPECT_EQ(*frame, fresh(area));
        renderer.Finish(TurnDirection::Forward);
        return frame ? frame->constBits() : nullptr;
    };
    const uchar* first = turn(Area());
    scene.under = Filled(kPageWidth, kPageHeight, qRgb(10, 200, 10));  // the next page differs
    EXPECT_EQ(turn(Area()), first);
    const RECT narrower{10, 5, 10 + kPageWidth - 40, 5 + kAreaHeight - 10};
    turn(narrower);
    turn(Area());
    EXPECT_EQ(renderer.Finish(TurnDirection::Forward)->size(), QSize(kPageWidth, kAreaHeight));
}

// Helper threads draw the same frames as the calling thread alone, turn after turn: across
// FreeBuffers (the album left and opened again), an area of another size (a resized window) and
// a caller keeping a copy of a frame (which makes the next frame a buffer of its own).
TEST(PageTurnRenderer, HelperThreadsDrawTheSameFramesTurnAfterTurn) {
    ScenePictures scene;
    scene.page = GradientPage();
    const auto frame = [&](CPageTurnRenderer& renderer, const RECT& area, int fold) {
        renderer.Init();
        EXPECT_TRUE(renderer.Begin(scene.screen, area, &scene.page, kSwing, &scene.under,
                                   QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, kSwing)));
        renderer.SetLighting(1, 30, 110, 60);
        renderer.lightArc = 12;
        const QImage* drawn = renderer.DrawFrame(Turning(fold));
        return drawn ? *drawn : QImage();
    };
    CPageTurnRenderer alone, shared;
    alone.SetHelperThreads(0);
    shared.SetHelperThreads(3);
    const RECT narrower{10, 5, 10 + kPageWidth - 40, 5 + kAreaHeight - 10};
    for (const RECT& area : {Area(), narrower, Area()}) {
        for (const int fold : {5, 100, 170}) {
            const QImage expected = frame(alone, area, fold);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(frame(shared, area, fold), expected) << "fold " << fold;
        }
        ASSERT_NE(shared.Finish(TurnDirection::Forward), nullptr);
        shared.FreeBuffers();
        EXPECT_EQ(shared.DrawFrame(Turning(100)), nullptr);
        EXPECT_EQ(shared.Finish(TurnDirection::Forward), nullptr);
    }
}

// A frame drawn ahead on another thread is the one DrawFrame gives for its rectangle, taken
// without drawing again; one for another rectangle is drawn anew, and a Begin or a Finish in
// between waits for it and drops it.
TEST(PageTurnRenderer, FramesDrawnAheadAreTheFramesOfTheirRectangle) {
    ScenePictures scene;
    scene.page = GradientPage();
    CPageTurnRenderer alone, ahead;
    std::vector<QImage> expected;
    for (CPageTurnRenderer* renderer : {&alone, &ahead}) {
        ASSERT_TRUE(renderer->Begin(scene.screen, Area(), &scene.page, kSwing, &scene.under,
                                    QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, kSwing)));
        renderer->SetLighting(1, 30, 110, 60);
    }
    for (const int fold : {5, 100, 170}) expected.push_back(*alone.DrawFrame(Turning(fold)));

    ahead.DrawFrameAhead(Turning(5));
    EXPECT_EQ(*ahead.DrawFrame(Turning(5)), expected[0]);
    ahead.DrawFrameAhead(Turning(100));
    EXPECT_EQ(*ahead.DrawFrame(Turning(100)), expected[1]);
    EXPECT_EQ(ahead.FramesTakenFromAhead(), 2);
    ahead.DrawFrameAhead(Turning(100));
    EXPECT_EQ(*ahead.DrawFrame(Turning(170)), expected[2]);  // not the one drawn ahead
    EXPECT_EQ(ahead.FramesTakenFromAhead(), 2);

    ahead.DrawFrameAhead(Turning(170));
    ASSERT_TRUE(ahead.Begin(scene.screen, Area(), &scene.page, kSwing, &scene.under,
                            QRect(0, 0, kPageWidth, kPageHeight), QPoint(0, kSwing)));
    ahead.SetLighting(1, 30, 110, 60);
    EXPECT_EQ(*ahead.DrawFrame(Turning(170)), expected[2]);
    EXPECT_EQ(ahead.FramesTakenFromAhead(), 2);
    ahead.DrawFrameAhead(Turning(5));
    EXPECT_NE(ahead.Finish(TurnDirection::Forward), nullptr);
    ahead.DrawFrameAhead(Turning(5));  // left running: the renderer waits for it as it goes
}

// A page of another depth is taken as 32 bits; no page means no turn.
TEST(PageTurnRenderer, PageImageChecks) {
    const QImage screen = Screen();
    CPageTurnRenderer renderer;
    EXPECT_FALSE(renderer.Begin(screen, Area(), nullptr, kSwing));
    EXPECT_EQ(renderer.DrawFrame(Turning(50)), nullptr);
    EXPECT_EQ(renderer.Finish(TurnDirection::Backward), nullptr);
    const QImage empty;
    EXPECT_FALSE(renderer.Begin(screen, Area(), &empty, kSwing));

    const QImage packed =
        Filled(kPageWidth, kPageHeight, kTurning).convertToFormat(QImage::Format_RGB888);
    ASSERT_TRUE(renderer.Begin(screen, Area(), &packed, kSwing));
    const QImage* frame = renderer.DrawFrame(Turning(100));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(At(*frame, kAreaHeight / 2, 50), kTurning);
    // A later turn without a page draws nothing of this one.
    CPageTurnRenderer reused;
    ASSERT_TRUE(reused.Begin(screen, Area(), &packed, kSwing));
    EXPECT_FALSE(reused.Begin(screen, Area(), nullptr, kSwing));
    EXPECT_EQ(reused.DrawFrame(Turning(100)), nullptr);
    // Over-wide turning pages (negative folds) stay within the page.
    frame = renderer.DrawFrame(RECT{10, 0, 10 + 3 * kPageWidth, 0});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(At(*frame, kAreaHeight / 2, kPageWidth - 1), qRgb(102, 102, 102));
}

}  // namespace

namespace {

// Parameters no shipped file uses still give a frame and stay inside the pictures.
struct OddCase {
    const char* name;
    RECT area;
    int swing;
    CurlShadow shadow;
    CurlLight light;
};

TEST(PageTurnRenderer, OddParametersStayInsideThePictures) {
    const QImage screen = Screen();
    const QImage page = GradientPage();
    const OddCase cases[] = {
        {"SwingAboveHalfThePage",
         RECT{0, 0, 200, 100 + 2 * 80},
         80,
         {6, 200, 86, 89},
         {20, 180, 90, 30}},
        {"AreaLowerThanThePage",
         RECT{0, 0, 200, 60},
         kSwing,
         {10, 50, -30, -30},
         {-40, 60, 30, -50}},
        {"AreaNarrowerThanThePage",
         RECT{0, 0, 120, 140},
         kSwing,
         {300, 1000, 0, 0},
         {0, 400, 400, 0}},
        {"NegativeSwing", Area(), -15, {-5, -50, 0, 500}, {100, 20, -30, 10}},
    };
    for (const OddCase& tc : cases) {
        CPageTurnRenderer renderer;
        ASSERT_TRUE(renderer.Begin(screen, tc.area, &page, tc.swing)) << tc.name;
        renderer.SetLighting(1, tc.light.left, tc.light.right, tc.light.power);
        renderer.lightArc = tc.light.arc;
        renderer.shadowWidth = tc.shadow.width;
        renderer.shadowPower = tc.shadow.power;
        renderer.shadowBottom = tc.shadow.bottom;
        renderer.shadowTop = tc.shadow.top;
        for (const int fold : {0, 1, 60, 150, 197, 250})
            ASSERT_NE(renderer.DrawFrame(Turning(fold)), nullptr) << tc.name << " fold " << fold;
        ASSERT_NE(renderer.Finish(TurnDirection::Backward), nullptr) << tc.name;
    }
}

}  // namespace
