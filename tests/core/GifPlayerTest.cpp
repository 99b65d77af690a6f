#include "core/ui/GifPlayer.h"

#include <gtest/gtest.h>
#include <chrono>
#include <QTest>
#include <QWidget>

#include "core/image/GifAnimator.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/GifFixture.h"

using namespace giffixture;

namespace {

const QRgb kBackground = qRgb(212, 208, 200);
const std::vector<QRgb> kPlayerColors = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                   qRgb(255, 0, 0)};

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000;
}

}  // namespace

TEST(GifAnimatorTest, TransparencyMatchesTheColourNotTheIndex) {
    // Index 3 has the same colour as the transparent index 0: both leave the canvas alone.
    Frame frame = Solid(0, 0, 3, 1, 1);
    frame.pixels = {0, 1, 3};
    frame.transparent = true;
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(MakeGif(3, 1, kPlayerColors, {frame})));
    CGifAnimator animator(decoder, kBackground);
    const auto tick = animator.Step(decoder, false);
    EXPECT_TRUE(tick.changed);
    EXPECT_EQ(tick.delayMs, CGifAnimator::kDefaultDelayMs);
    EXPECT_EQ(At(animator.Shown(), 0, 0), kBackground);
    EXPECT_EQ(At(animator.Shown(), 1, 0), kPlayerColors[1]);
    EXPECT_EQ(At(animator.Shown(), 2, 0), kBackground);
}

TEST(GifAnimatorTest, RestoreDisposalsPutBackTheCoveredArea) {
    for (int disposal = 0; disposal <= 3; ++disposal) {
        Frame base = Solid(0, 0, 4, 1, 0);
        base.delayCs = 3;
        Frame patch = Solid(1, 0, 2, 1, 2);
        patch.disposal = disposal;
        Frame dot = Solid(3, 0, 1, 1, 1);
        CGifDecoder decoder;
        ASSERT_TRUE(decoder.LoadBytes(MakeGif(4, 1, kPlayerColors, {base, patch, dot})));
        CGifAnimator animator(decoder, kBackground);
        EXPECT_EQ(animator.Step(decoder, false).delayMs, 30);
        animator.Step(decoder, false);
        EXPECT_EQ(At(animator.Shown(), 1, 0), kPlayerColors[2]);
        animator.Step(decoder, false);
        const bool restored = disposal == 2 || disposal == 3;
        EXPECT_EQ(At(animator.Shown(), 1, 0), restored ? kPlayerColors[0] : kPlayerColors[2]) << disposal;
        EXPECT_EQ(At(animator.Shown(), 3, 0), kPlayerColors[1]);
    }
}

TEST(GifAnimatorTest, PausedKeepsShowingTheLastPicture) {
    CGifDecoder decoder;
    ASSERT_TRUE(
        decoder.LoadBytes(MakeGif(1, 1, kPlayerColors, {Solid(0, 0, 1, 1, 1), Solid(0, 0, 1, 1, 2)})));
    CGifAnimator animator(decoder, kBackground);
    animator.Step(decoder, false);
    EXPECT_TRUE(animator.Step(decoder, true).changed);
    EXPECT_EQ(At(animator.Shown(), 0, 0), kPlayerColors[1]);
    animator.Step(decoder, false);
    EXPECT_EQ(At(animator.Shown(), 0, 0), kPlayerColors[2]);
}

// A step touches the frame's rectangle, not the whole screen: a tiny file declaring the
// largest screen once cost seconds and hundreds of megabytes per step. A picture handed out
// stays as it was while later frames are drawn.
TEST(GifAnimatorTest, StepsCostTheirFrameNotTheScreen) {
    Frame first = Solid(0, 0, 2, 1, 1);
    first.disposal = 2;
    const std::string bytes = MakeGif(CGifDecoder::kMaxScreenSide, 4096, kPlayerColors,
                                      {first, Solid(1, 0, 1, 1, 2), Solid(0, 0, 1, 1, 0)});
    ASSERT_LT(bytes.size(), 200u);
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(bytes));
    CGifAnimator animator(decoder, kBackground);
    animator.Step(decoder, false);
    const QImage held = animator.Shown();
    // Drawing over a picture still held elsewhere copies it once; that copy is not timed.
    animator.Step(decoder, false);
    animator.Step(decoder, false);
    const auto started = std::chrono::steady_clock::now();
    for (int step = 0; step < 12; ++step) animator.Step(decoder, step % 4 == 3);
    // Seconds a step when it draws the whole screen; far less than one for all of them when not.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(At(held, 0, 0), kPlayerColors[1]);
    EXPECT_EQ(At(held, 1, 0), kPlayerColors[1]);
    EXPECT_EQ(held.size(), QSize(2, 1));  // the frames' part of the screen
}

// The canvas is as big as the frames make it, not as the screen the header declares: a few
// bytes naming the largest screen buy no memory, and a frame cannot declare more pixels than
// its data can give.
TEST(GifAnimatorTest, CanvasIsBoundByTheFramesData) {
    Frame unpaid = Solid(0, 0, 2, 1, 1);
    unpaid.width = CGifDecoder::kMaxScreenSide;  // three bytes of data for 64 million pixels
    unpaid.height = 4096;
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        QSize canvas;
        int shownFrames;
    };
    const Case cases[] = {
        {"one small frame", {Solid(0, 0, 2, 1, 1)}, QSize(2, 1), 1},
        {"frames far apart", {Solid(0, 0, 2, 1, 1), Solid(5, 3, 1, 1, 2)}, QSize(6, 4), 2},
        {"a frame its data cannot fill", {unpaid, Solid(0, 0, 2, 1, 1)}, QSize(2, 1), 1},
        {"no frame that can show", {unpaid}, QSize(1, 1), 0},
    };
    for (const Case& c : cases) {
        const std::string bytes = MakeGif(CGifDecoder::kMaxScreenSide, 4096, kPlayerColors, c.frames);
        ASSERT_LT(bytes.size(), 200u) << c.name;
        CGifDecoder decoder;
        ASSERT_TRUE(decoder.LoadBytes(bytes)) << c.name;
        CGifAnimator animator(decoder, kBackground);
        EXPECT_EQ(animator.Shown().size(), c.canvas) << c.name;
        int shown = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) shown += decoder.NextFrame() ? 1 : 0;
        EXPECT_EQ(shown, c.shownFrames) << c.name;
    }
}

TEST(GifPlayerTest, PlaysOnItsOwnThreadAndStopsOnRequest) {
    const std::string path = testenv::MakeTempFolder() + "/time.gif";
    ASSERT_TRUE(testenv::WriteFile(
        path, MakeGif(4, 4, kPlayerColors, {Solid(0, 0, 4, 4, 1), Solid(0, 0, 4, 4, 2)})));
    QWidget owner;
    owner.resize(100, 60);
    CGifPlayer player(&owner);
    player.Stop();  // idle: returns at once
    EXPECT_EQ(player.State(), CGifPlayer::kIdle);
    player.Play();  // nothing loaded: does not start
    EXPECT_EQ(player.State(), CGifPlayer::kIdle);

    EXPECT_FALSE(player.Load(path + ".missing"));
    ASSERT_TRUE(player.Load(path));
    player.SetPosition(20, 20);
    player.Play();
    player.Play();  // a second call starts no second worker
    EXPECT_EQ(player.State(), CGifPlayer::kPlaying);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !player.ShownImage().isNull(); }, testenv::kEventLimitMs));
    EXPECT_EQ(player.ShownImage().size(), QSize(4, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return At(player.ShownImage(), 0, 0) == kPlayerColors[2]; },
                                testenv::kEventLimitMs));
    player.Stop();
    EXPECT_EQ(player.State(), CGifPlayer::kStopped);
    player.Play();  // a stopped player plays again
    EXPECT_EQ(player.State(), CGifPlayer::kPlaying);
    player.Release();
    EXPECT_EQ(player.State(), CGifPlayer::kStopped);
}

TEST(GifPlayerTest, WithoutOwnerNeverStarts) {
    const std::string path = testenv::MakeTempFolder() + "/one.gif";
    ASSERT_TRUE(testenv::WriteFile(path, MakeGif(2, 2, kPlayerColors, {Solid(0, 0, 2, 2, 1)})));
    CGifPlayer player(nullptr);
    ASSERT_TRUE(player.Load(path));
    player.Play();
    EXPECT_EQ(player.State(), CGifPlayer::kIdle);
}
