// The effect runner: previews off the document, the newest step wins, the kept result is the
// operation's exact result on the whole layer, Cancel and Undo give the picture back, and the
// worker ends with the runner.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <atomic>
#include <chrono>
#include <thread>

#include "editor/ops/EffectRandom.h"
#include "editor/app/EffectRunner.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "tests/common/WaitLimits.h"
#include "tests/editor/DocFixtures.h"

namespace {

// A picture with something in every channel, so that each effect changes it.
QImage Pattern(int w, int h) {
    // Each channel follows a different coordinate. For example, pixel (10, 3) gets red 70, green
    // 15 and blue 13.
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return picture;
}

// Sizes are compared first, so ReadPixel is only called within both pictures.
bool SamePixels(const CRaster& a, const CRaster& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!CRaster::ColorsEqual(a.ReadPixel(x, y), b.ReadPixel(x, y)))
                return false;
    return true;
}

// `original` is a copy taken before any step, for comparing against later. The callback from Show
// counts null previews as hidden and the rest as shown, and records the size of the last preview.
struct RunnerFixture {
    CQivImagerDoc doc;
    std::unique_ptr<CRaster> original;
    int shown = 0;
    int hidden = 0;
    QSize lastPreview;

    explicit RunnerFixture(int w = 240, int h = 160) {
        const QImage picture = Pattern(w, h);
        doc.m_workingImage = std::make_unique<CRaster>();
        doc.m_workingImage->CreateFromBitmap(&picture);
        original = std::make_unique<CRaster>(*doc.m_workingImage, true, true);
    }
    CEffectRunner::ShowPreview Show() {
        return [this](const EffectPreview* preview) {
            if (!preview) {
                ++hidden;
                return;
            }
            ++shown;
            lastPreview = preview->pixels.size();
        };
    }
};

// A 240 x 160 picture at zoom 0.5 previews at 120 x 80. The preview changes neither the pixels nor
// the modified flag. Commit applies the operation to the whole layer exactly as a direct call
// would, and only once per step. Undo restores the original.
TEST(EffectRunner, PreviewLeavesTheDocumentAndCommitKeepsTheExactResultOnce) {
    RunnerFixture f;
    f.doc.ZoomFactor = 0.5f;  // the preview is computed at the size the picture shows
    CEffectRunner runner(f.doc, f.Show());
    runner.Preview([](CRaster& image) { image.AdjustBrightnessContrast(40, 0); });
    runner.WaitIdle();
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.lastPreview, QSize(120, 80));
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, *f.original));
    EXPECT_FALSE(f.doc.IsModified());

    ASSERT_TRUE(runner.Commit());
    CRaster expected(*f.original, true, true);
    expected.AdjustBrightnessContrast(40, 0);
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, expected));
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_FALSE(runner.Commit()) << "a second OK without a new step keeps nothing";

    f.doc.OnEditUndo();
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, *f.original));
}

// Revert drops the step, so the Commit after it keeps nothing. The document stays as it was, with
// no undo entry. The preview was hidden at least once.
TEST(EffectRunner, RevertAndResetChangeNothingAndPushNothing) {
    RunnerFixture f;
    {
        CEffectRunner runner(f.doc, f.Show());
        runner.Preview([](CRaster& image) { image.Negate(); });
        runner.WaitIdle();
        runner.Revert();
        EXPECT_FALSE(runner.Commit()) << "Reset then OK keeps nothing";
    }
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, *f.original));
    EXPECT_EQ(f.doc.OnUpdateEditUndo().enabled, false);
    EXPECT_GE(f.hidden, 1);
}

// The worker finished a preview and handed it over, and the user pressed Cancel before the
// window took it: the picture stays as it was.
TEST(EffectRunner, APreviewFinishedJustBeforeCancelIsNeverShown) {
    RunnerFixture f;
    CEffectRunner runner(f.doc, f.Show());
    std::atomic<bool> computed{false};
    runner.Preview([&](CRaster& image) {
        image.Negate();
        computed = true;
    });
    while (!computed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The worker then makes the screen pixels of the small preview and posts them.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // By now the worker has had 200 ms to post its preview. Revert must discard that posted
    // result: nothing is shown, no further hide comes, and exactly one result is counted as
    // discarded.
    runner.Revert();
    const int hiddenByCancel = f.hidden;
    runner.WaitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.shown, 0);
    EXPECT_EQ(f.hidden, hiddenByCancel);
    EXPECT_EQ(runner.DiscardedResults(), 1);
    EXPECT_FALSE(runner.Commit());
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, *f.original));
}

// The first step loops until it is cancelled, bounded by testenv::kEventLimitMs. Two newer steps
// follow it. Only the first sees a cancel, and only the third, whose step number is 3, is shown.
// Commit applies grey scale to the original picture, not to the negated one.
TEST(EffectRunner, ANewerStepCancelsTheRunningOneAndOnlyTheNewestIsShown) {
    RunnerFixture f;
    CEffectRunner runner(f.doc, f.Show());
    std::atomic<bool> started{false};
    std::atomic<int> cancelledSeen{0};
    // A slow step that gives up when it is cancelled, as the long filters do.
    runner.Preview([&](CRaster& image) {
        started = true;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
        while (!image.IsCancelled() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (image.IsCancelled())
            ++cancelledSeen;
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    uint64_t shownStep = 0;
    QObject::connect(&runner, &CEffectRunner::PreviewShown, [&](uint64_t step) { shownStep = step; });
    runner.Preview([](CRaster& image) { image.Negate(); });
    runner.Preview([](CRaster& image) { image.ToGrayScale(); });
    runner.WaitIdle();
    EXPECT_EQ(cancelledSeen, 1);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(shownStep, 3u);
    ASSERT_TRUE(runner.Commit());
    CRaster expected(*f.original, true, true);
    expected.ToGrayScale();
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, expected));
}

// The worker loops until it is cancelled. Leaving the block destroys the runner, which has to
// cancel it and wait for it. `finished` is true afterwards, and the picture is untouched.
TEST(EffectRunner, EndingTheRunnerJoinsAWorkerStillComputing) {
    RunnerFixture f;
    std::atomic<bool> started{false}, finished{false};
    {
        CEffectRunner runner(f.doc, f.Show());
        runner.Preview([&](CRaster& image) {
            started = true;
            while (!image.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            finished = true;
        });
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(finished) << "the worker was cancelled and waited for";
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, *f.original));
}

// Each of the three steps is previewed and then waited for before the next. After
// SeedEffectRandom(1), the expected picture restarts from the original for each level while the
// random sequence carries on. The kept result equals the last of these.
TEST(EffectRunner, KeptNoiseReplaysTheSequenceOfAStepByStepRunOverTheWholeLayer) {
    RunnerFixture f(64, 48);
    f.doc.ZoomFactor = 0.25f;
    const int levels[] = {50, 200, 120};
    {
        CEffectRunner runner(f.doc, f.Show());
        for (int level : levels) {
            runner.Preview([level](CRaster& image) { image.AddNoise(level, 7); }, EffectPlace::kSame, 3);
            runner.WaitIdle();
        }
        ASSERT_TRUE(runner.Commit());
    }
    // Each step starts again from the picture as it was, and draws on from where the step
    // before it stopped.
    SeedEffectRandom(1);
    CRaster expected(*f.original, true, true);
    for (int level : levels) {
        expected.CopyFrom(*f.original, true, true);
        expected.AddNoise(level, 7);
    }
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, expected));
}

// The 80 x 40 region at (40, 30) has its centre at (80, 50). The floating layer keeps width 80
// during the preview. After OK the selection's box is about 40 x 80 around the same centre, within
// 1 pixel. Undo returns width 80.
TEST(EffectRunner, ASelectionIsLiftedAndRotatedWithItsOutlineOnOk) {
    RunnerFixture f;
    f.doc.m_workingImage->SetSelection(QRegion(40, 30, 80, 40), CRaster::RGN_COPY);
    CEffectRunner runner(f.doc, f.Show());
    runner.Preview([](CRaster& image) { image.RotateSelection(90.0f); }, EffectPlace::kCentred);
    runner.WaitIdle();
    ASSERT_TRUE(f.doc.m_floating);
    EXPECT_EQ(f.doc.m_floating->Width(), 80) << "the floating layer is unchanged while previewing";
    ASSERT_TRUE(runner.Commit());
    ASSERT_TRUE(f.doc.m_floating);
    const QRect box = f.doc.m_workingImage->Selection()->boundingRect();
    EXPECT_NEAR(box.width(), 40, 1);
    EXPECT_NEAR(box.height(), 80, 1);
    EXPECT_NEAR(box.center().x(), QRect(40, 30, 80, 40).center().x(), 1);
    EXPECT_NEAR(box.center().y(), QRect(40, 30, 80, 40).center().y(), 1);
    f.doc.OnEditUndo();
    EXPECT_EQ(f.doc.m_floating->Width(), 80);
}

// The document changes only once the step is back. After Revert, the floating layer holds the
// original selected pixels, the hole it left reads white at (50, 40), and points outside it such
// as (5, 5) are unchanged. Undo removes the lift.
TEST(EffectRunner, ASelectionIsLiftedOnCopiesThatPreviewsAndCancelLeaveAsTheyWere) {
    RunnerFixture f;
    const QRect selected(40, 30, 80, 40);
    f.doc.m_workingImage->SetSelection(QRegion(selected), CRaster::RGN_COPY);
    std::vector<LayerChange> changes;
    {
        CEffectRunner runner(f.doc, f.Show(), [&](LayerChange change) { changes.push_back(std::move(change)); });
        runner.Preview([](CRaster& image) { image.Negate(); });
        // The worker lifts the selection; the document changes only when the step is back.
        EXPECT_FALSE(f.doc.m_floating);
        EXPECT_FALSE(f.doc.IsModified());
        runner.WaitIdle();
        ASSERT_TRUE(f.doc.m_floating);
        EXPECT_EQ(f.shown, 1);
        runner.Revert();
    }
    const CRaster& floating = *f.doc.m_floating;
    ASSERT_EQ(QSize(floating.Width(), floating.Height()), selected.size());
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x)
            ASSERT_TRUE(CRaster::ColorsEqual(floating.ReadPixel(x, y),
                                             f.original->ReadPixel(selected.x() + x, selected.y() + y)))
                << x << "," << y;
    const CRaster& picture = *f.doc.m_workingImage;
    EXPECT_TRUE(CRaster::ColorsEqual(picture.ReadPixel(50, 40), RGBQUAD{255, 255, 255, 0}));
    EXPECT_TRUE(CRaster::ColorsEqual(picture.ReadPixel(5, 5), f.original->ReadPixel(5, 5)));
    // The view got both lifted layers' screen copies, and never had to convert them itself.
    int copies = 0;
    // Every screen copy handed to the callback belongs to the picture or the floating layer and
    // has a first level. There are two in all.
    for (const LayerChange& change : changes)
        for (const ScreenCopy& copy : change.ready) {
            EXPECT_TRUE(copy.layer == &picture || copy.layer == &floating);
            EXPECT_FALSE(copy.levels.empty() || copy.levels.front().isNull());
            ++copies;
        }
    EXPECT_EQ(copies, 2);
    f.doc.OnEditUndo();
    EXPECT_FALSE(f.doc.m_floating);
    EXPECT_TRUE(SamePixels(*f.doc.m_workingImage, *f.original));
}

// The first show comes before the lift: `lifting` is set, no layer is given, it is placed on the
// selected rectangle, and it is half size. The second show comes after the lift, on the floating
// layer, with the same pixels.
TEST(EffectRunner, TheFirstPreviewOfASelectionComesBeforeTheLiftAndMovesOntoItAfter) {
    RunnerFixture f;
    f.doc.ZoomFactor = 0.5f;
    const QRect selected(40, 30, 80, 40);
    f.doc.m_workingImage->SetSelection(QRegion(selected), CRaster::RGN_COPY);
    struct Shown {
        EffectPreview preview;
        bool lifted;  // whether the document held the floating selection then
    };
    std::vector<Shown> shows;
    CEffectRunner runner(f.doc, [&](const EffectPreview* preview) {
        if (preview)
            shows.push_back({*preview, bool(f.doc.m_floating)});
    });
    runner.Preview([](CRaster& image) { image.Negate(); });
    runner.WaitIdle();
    ASSERT_EQ(shows.size(), 2u);
    const EffectPreview& early = shows[0].preview;
    EXPECT_FALSE(shows[0].lifted);
    EXPECT_TRUE(early.lifting);
    EXPECT_EQ(early.layer, nullptr);
    EXPECT_EQ(early.place, QRectF(selected));
    ASSERT_EQ(early.pixels.size(), selected.size() / 2);
    // Each preview pixel is the negated average of the 2 x 2 block it stands for.
    int sum = 0;
    // Pixel (1, 2) stands for picture x 42..43, y 34..35. Red depends only on x: 294 % 256 = 38
    // and 301 % 256 = 45. So the sum is 166, the rounded average is (166 + 2) / 4 = 42, and the
    // negated value is 213.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            sum += f.original->ReadPixel(selected.x() + 2 + dx, selected.y() + 4 + dy).rgbRed;
    EXPECT_EQ(qRed(early.pixels.pixel(1, 2)), 255 - (sum + 2) / 4);
    EXPECT_TRUE(shows[1].lifted);
    EXPECT_FALSE(shows[1].preview.lifting);
    EXPECT_EQ(shows[1].preview.layer, f.doc.m_floating.get());
    EXPECT_EQ(shows[1].preview.pixels, early.pixels);

    ASSERT_TRUE(runner.Commit());
    // The expected result is the selection copied out of the original and negated at full size.
    CRaster expected;
    f.original->SetSelection(QRegion(selected), CRaster::RGN_COPY);
    expected.CopySelectionFrom(*f.original);
    expected.Negate();
    EXPECT_TRUE(SamePixels(*f.doc.m_floating, expected)) << "OK keeps the exact result";
}

TEST(EffectRunner, AdvancedRandomStateMatchesDrawingTheValues) {
    // AdvancedRandomState(1, draws) must give the state reached after `draws` values from seed 1.
    // The test checks this by comparing the next value, including the case of 0 draws.
    for (uint64_t draws : {0ull, 1ull, 2ull, 7ull, 1000ull, 123457ull}) {
        SeedEffectRandom(1);
        for (uint64_t i = 0; i < draws; ++i) EffectRandom();
        const int next = EffectRandom();
        SeedEffectRandom(AdvancedRandomState(1, draws));
        EXPECT_EQ(EffectRandom(), next) << draws;
    }
}

}  // namespace
