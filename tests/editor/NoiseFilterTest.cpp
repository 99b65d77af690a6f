/*
 * Tests the noise effect and its random source: a new thread's EffectRandom starts as if seeded
 * with 1, and SeedEffectRandom restarts the sequence. AddNoise takes one draw per chosen channel
 * of each selected pixel, even at level 0, so reseeding before each call makes results repeatable
 * and lets cases be worked out by hand from the draws 41, 18467 and 6334.
 */
#include <gtest/gtest.h>

#include <thread>

#include "EffectTestImages.h"
#include "editor/ops/EffectRandom.h"
#include "editor/image/Raster.h"

using namespace effecttest;

TEST(NoiseFilter, RandomSourceStartsAtOneOnEveryThread) {
    int first = -1, second = -1;
    std::thread([&] {
        first = EffectRandom();
        second = EffectRandom();
    }).join();
    EXPECT_EQ(first, 41);
    EXPECT_EQ(second, 18467);
    SeedEffectRandom(1);
    EXPECT_EQ(EffectRandom(), 41);
}

TEST(NoiseFilter, EachChosenChannelTakesItsOwnDraw) {
    struct Case {
        int level, mask;
        std::vector<int> want;  // blue, green, red of a gray 128 pixel
    };
    // Draws 41, 18467, 6334: amounts trunc((r / 32767 - 0.5) * level).
    const Case cases[] = {
        {100, 1, {128, 128, 79}},  // red only: 41 gives -49
        {100, 7, {98, 134, 79}},   // red 41 (-49), green 18467 (+6), blue 6334 (-30)
        {0, 7, {128, 128, 128}},   // level 0 changes nothing
    };
    for (const Case& c : cases) {
        CRaster image;
        MakeRow(image, {Gray(128)});
        // Reseeding in every case makes each one start from the draw 41; otherwise a later case
        // would continue the sequence.
        SeedEffectRandom(1);
        ASSERT_TRUE(image.AddNoise(c.level, c.mask));
        EXPECT_EQ(Channels(image.ReadPixel(0, 0)), c.want) << c.level << "/" << c.mask;
    }
}

TEST(NoiseFilter, LevelZeroStillUsesOneDrawPerChannelAndRunsRepeat) {
    CRaster image;
    MakeRow(image, {Gray(10), Gray(20)});
    SeedEffectRandom(1);
    image.AddNoise(0, 5);  // two channels of two pixels: four draws
    // The draw after AddNoise must equal the fifth draw from seed 1, which holds only if exactly
    // four were taken.
    const int next = EffectRandom();
    SeedEffectRandom(1);
    for (int i = 0; i < 4; ++i) EffectRandom();
    EXPECT_EQ(next, EffectRandom());

    CRaster a, b;
    MakeGradient(a, 6, 5);
    MakeGradient(b, 6, 5);
    SeedEffectRandom(1);
    a.AddNoise(80, 7);
    SeedEffectRandom(1);
    b.AddNoise(80, 7);
    EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(NoiseFilter, OnlySelectedPixelsChange) {
    CRaster image, before;
    MakeGradient(image, 4, 4);
    before.CopyFrom(image, true, false);
    image.SetSelection(QRegion(1, 1, 2, 2), CRaster::RGN_COPY);
    SeedEffectRandom(1);
    ASSERT_TRUE(image.AddNoise(200, 7));
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            if (x >= 1 && x <= 2 && y >= 1 && y <= 2)
                continue;
            EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(x, y), before.ReadPixel(x, y)));
        }
    }
    // The selected 2x2 block must change, so the unchanged border is not just noise that did
    // nothing.
    EXPECT_NE(Pixels(image), Pixels(before));
    CRaster empty;
    // An empty raster makes AddNoise return false.
    EXPECT_FALSE(empty.AddNoise(10, 7));
}
