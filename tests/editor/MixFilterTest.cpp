#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

TEST(MixFilter, BlendsBySecondPictureStretchedNearestSample) {
    struct Case {
        const char* name;
        int amount;
        std::vector<int> want;  // red of the four pixels
    };
    // This picture's reds are 100, 200, 100, 200; the second picture is two pixels, red 200 and
    // 0, stretched over four: samples 0, 1, 1 and 2, the last kept at column 1.
    const Case cases[] = {
        {"amount 0 keeps", 0, {100, 200, 100, 200}},
        {"amount 255 shows the second", 255, {200, 0, 0, 0}},
        {"half, truncated toward zero", 128, {150, 100, 50, 100}},
    };
    for (const Case& c : cases) {
        CRaster image, second;
        MakeRow(image, {Bgr(0, 0, 100), Bgr(0, 0, 200), Bgr(0, 0, 100), Bgr(0, 0, 200)});
        MakeRow(second, {Bgr(0, 0, 200), Bgr(0, 0, 0)});
        image.MixWith(&second, c.amount);
        std::vector<int> reds;
        for (int32_t x = 0; x < 4; ++x) reds.push_back(image.ReadPixel(x, 0).rgbRed);
        EXPECT_EQ(reds, c.want) << c.name;
    }
}

TEST(MixFilter, SameSizeAtFullAmountCopiesAndLastRowStaysInside) {
    CRaster image, second;
    MakeRow(image, {Gray(1), Gray(2), Gray(3)});
    MakeGradient(second, 3, 1);
    image.MixWith(&second, 255);
    EXPECT_EQ(Pixels(image), Pixels(second));

    // Two rows over three: row 2 samples row trunc(2 * 2/3 + 0.5) = 1, not one past the end.
    CRaster tall(1, 3, 24, 0), small(1, 2, 24, 0);
    small.WritePixel(0, 0, Gray(10), false);
    small.WritePixel(0, 1, Gray(90), false);
    tall.MixWith(&small, 255);
    EXPECT_EQ(tall.ReadPixel(0, 2).rgbRed, 90);
    CRaster empty;
    empty.MixWith(&small, 10);
    EXPECT_TRUE(empty.IsEmpty());
}
