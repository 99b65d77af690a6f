#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

namespace {

const int32_t kIdentity[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
const int32_t kZero[9] = {};
const int32_t kOnes[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
const int32_t kUpLeft[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

TEST(KernelFilter, KernelsFollowTheSumDivisorAndOffset) {
    struct Case {
        const char* name;
        const int32_t* kernel;
        int divisor, offset;
        int32_t x, y;
        std::vector<int> want;
    };
    // The gradient's pixel (x, y) is (60 + 10x, 60 + 10y, 100 + x + y).
    const Case cases[] = {
        {"identity", kIdentity, 0, 0, 2, 1, {80, 70, 103}},
        {"zero weights and offset", kZero, 0, 127, 2, 1, {127, 127, 127}},
        {"average, divided", kOnes, 9, 0, 2, 1, {80, 70, 103}},
        {"sum, not divided", kOnes, 0, -600, 1, 1, {30, 30, 255}},
        {"first weight is up and left", kUpLeft, 0, 5, 2, 2, {75, 75, 107}},
        // At the corner the points outside read pixel (0, 0): (60, 60, 100) five times.
        {"outside reads pixel (0, 0)", kOnes, 9, 0, 0, 0, {62, 62, 100}},
    };
    for (const Case& c : cases) {
        CRaster image;
        MakeGradient(image, 4, 3);
        ASSERT_TRUE(image.ApplyKernel(c.kernel, 3, c.divisor, c.offset)) << c.name;
        EXPECT_EQ(Channels(image.ReadPixel(c.x, c.y)), c.want) << c.name;
    }
}

TEST(KernelFilter, FiltersTheSelectionBoxAndKeepsTransparentPixels) {
    CRaster image, before;
    MakeGradient(image, 5, 4);
    before.CopyFrom(image, true, false);
    // A diagonal pair: its box is (1, 1)-(3, 3), including two points outside the selection.
    image.SetSelection(QRegion(1, 1, 1, 1) + QRegion(2, 2, 1, 1), CRaster::RGN_COPY);
    image.SetTransparentIndex(0);
    image.SetBackgroundColor(before.ReadPixel(2, 1));
    ASSERT_TRUE(image.ApplyKernel(kZero, 3, 0, 9));
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const bool inBox = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            const bool keeps = !inBox || (x == 2 && y == 1);  // (2, 1) is transparent
            EXPECT_EQ(CRaster::ColorsEqual(image.ReadPixel(x, y), before.ReadPixel(x, y)), keeps)
                << x << "," << y;
        }
    }
    EXPECT_NE(image.Selection(), nullptr);
}

TEST(KernelFilter, PalettePicturesTakeTheNearestEntry) {
    CRaster image(3, 3, 8, 0);
    image.SetPaletteEntry(0, Gray(0));
    image.SetPaletteEntry(1, Gray(100));
    image.SetPaletteEntry(2, Gray(255));
    image.FillBytes(1);
    ASSERT_TRUE(image.ApplyKernel(kIdentity, 3, 0, 120));  // 220 is nearest to 255
    EXPECT_EQ(image.ReadPixelIndex(1, 1), 2);
    EXPECT_EQ(image.BitCount(), 8);
}

TEST(KernelFilter, CancelledFilterKeepsTheUnfilteredRows) {
    CRaster image, before;
    MakeGradient(image, 4, 3);
    before.CopyFrom(image, true, false);
    image.SetCancel(true);
    ASSERT_TRUE(image.ApplyKernel(kZero, 3, 0, 0));
    EXPECT_EQ(Pixels(image), Pixels(before));
    CRaster empty;
    EXPECT_FALSE(empty.ApplyKernel(kIdentity, 3, 0, 0));
}

TEST(KernelFilter, LargePicturesFilterInBandsLikeOneThread) {
    // Big enough to be split into bands: every row must come out as the one-thread formula says.
    CRaster image;
    MakeGradient(image, 300, 300);
    ASSERT_TRUE(image.ApplyKernel(kOnes, 3, 9, 1));
    for (int32_t y : {1, 77, 150, 298}) {
        const RGBQUAD c = image.ReadPixel(5, y);
        // Blue is 60 + 10x in every row: the average of columns 4..6 is column 5's.
        EXPECT_EQ(c.rgbBlue, BYTE(60 + 50 + 1)) << y;
    }
}
