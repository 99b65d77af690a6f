/*
 * Tests the repair tools. SmoothChannel applies its curvature step to an 8-bit gray channel. A
 * true-colour picture is split into YUV, HSL or RGB gray channels and combined back. Repair, with
 * radius zero, leaves true-colour pixels and regions alone but turns palette pictures into 24-bit
 * ones.
 */
#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

TEST(Repair, SmoothChannelFollowsTheCurvatureFormula) {
    CRaster channel(3, 3, 8, 0);
    channel.MakeGrayPalette();
    channel.FillBytes(0);
    // A lone value of 100 on black, so both second differences at the centre are 0 - 2 * 100 + 0 =
    // -200.
    channel.WritePixelIndex(1, 1, 100);
    // ixx = iyy = -200, no gradient: v = 100 + r * (-400).
    struct Case {
        float radius;
        int want;
    };
    // 0.1f is a little above 0.1, so 100 - 40.0000006 truncates to 59.
    for (const Case& c :
         {Case{0.125f, 50}, Case{0.1f, 59}, Case{0.0f, 100}, Case{1.0f, 0}, Case{-0.125f, 150}}) {
        // Each radius works on a fresh copy. Worked: 0.125 gives 100 - 50 = 50, -0.125 gives 150,
        // and 1.0 gives -300, which ends at 0.
        CRaster copy(channel, true, false);
        ASSERT_TRUE(CRaster::SmoothChannel(&copy, c.radius));
        EXPECT_EQ(copy.ReadPixelIndex(1, 1), c.want) << c.radius;
        EXPECT_EQ(copy.ReadPixelIndex(0, 0), 0);  // the edge keeps its values
    }
    // At two columns wide every pixel lies on the edge, which keeps its values, as the 3x3 case
    // shows.
    CRaster narrow(2, 5, 8, 0);
    narrow.MakeGrayPalette();
    narrow.WritePixelIndex(0, 2, 7);
    ASSERT_TRUE(CRaster::SmoothChannel(&narrow, 0.5f));
    EXPECT_EQ(narrow.ReadPixelIndex(0, 2), 7);
    EXPECT_FALSE(CRaster::SmoothChannel(nullptr, 0.5f));
}

TEST(Repair, SplitAndCombineEachColourSpace) {
    CRaster image;
    MakeGradient(image, 4, 3);
    CRaster first, second, third;
    ASSERT_TRUE(image.SplitYuvChannels(&first, &second, &third));
    EXPECT_EQ(first.BitCount(), 8);
    EXPECT_TRUE(first.HasGrayPalette());
    // The three channels hold the red, green and blue fields of RgbToYuv's result, in that order.
    const RGBQUAD yuv = CRaster::RgbToYuv(image.ReadPixel(2, 1));
    EXPECT_EQ(first.ReadPixelIndex(2, 1), yuv.rgbRed);
    EXPECT_EQ(second.ReadPixelIndex(2, 1), yuv.rgbGreen);
    EXPECT_EQ(third.ReadPixelIndex(2, 1), yuv.rgbBlue);
    CRaster only;
    // Null outputs are skipped, so only the second HSL channel is filled; a call with no output at
    // all fails.
    EXPECT_TRUE(image.SplitHslChannels(nullptr, &only, nullptr));
    EXPECT_EQ(only.ReadPixelIndex(0, 0), CRaster::RgbToHsl(image.ReadPixel(0, 0)).rgbGreen);
    EXPECT_FALSE(image.SplitRgbChannels(nullptr, nullptr, nullptr));

    CRaster rebuilt;
    ASSERT_TRUE(rebuilt.CombineChannels(&first, &second, &third, nullptr, CRaster::kSpaceYuv));
    EXPECT_EQ(rebuilt.BitCount(), 24);
    EXPECT_EQ(Channels(rebuilt.ReadPixel(2, 1)), Channels(CRaster::YuvToRgb(yuv)));
    EXPECT_FALSE(rebuilt.CombineChannels(&first, nullptr, &third, nullptr, 0));

    // A channel of another size is resampled to the first one's.
    CRaster small(2, 1, 8, 0), alpha(1, 1, 8, 0);
    small.MakeGrayPalette();
    small.WritePixelIndex(0, 0, 11);
    small.WritePixelIndex(1, 0, 22);
    alpha.MakeGrayPalette();
    alpha.WritePixelIndex(0, 0, 128);
    // small (2x1) and alpha (1x1) are stretched to first's 4x3, so point (0,0) takes 11, point
    // (3,2) takes 22 and its alpha takes 128.
    ASSERT_TRUE(rebuilt.CombineChannels(&first, &small, &third, &alpha, 0));
    EXPECT_EQ(rebuilt.ReadPixel(0, 0).rgbGreen, 11);
    EXPECT_EQ(rebuilt.ReadPixel(3, 2).rgbGreen, 22);
    EXPECT_EQ(rebuilt.AlphaAt(3, 2), 128);
}

TEST(Repair, RadiusZeroKeepsRgbPicturesButConvertsPalettes) {
    CRaster image, before;
    MakeGradient(image, 5, 4);
    before.CopyFrom(image, true, false);
    const QRegion selection(1, 1, 2, 2);
    image.SetSelection(selection, CRaster::RGN_COPY);
    image.ResetShape();
    // Radius 0 leaves the true-colour pixels, the selection and the shape as they were.
    ASSERT_TRUE(image.Repair(0.0f, 2, 0));
    EXPECT_EQ(Pixels(image), Pixels(before));
    ASSERT_NE(image.Selection(), nullptr);
    EXPECT_EQ(*image.Selection(), selection);
    EXPECT_NE(image.Shape(), nullptr);

    CRaster palette(3, 3, 4, 0);
    palette.SetPaletteEntry(15, Bgr(10, 20, 30));
    // The 4-bit palette picture comes back as 24-bit, with pixel (1,1) showing entry 15's colour.
    ASSERT_TRUE(palette.Repair(0.0f, 2, 0));
    EXPECT_EQ(palette.BitCount(), 24);
    EXPECT_EQ(Channels(palette.ReadPixel(1, 1)), (std::vector<int>{10, 20, 30}));

    // HSL and back rounds: pure red comes back as (255, 1, 1).
    CRaster red;
    MakeRow(red, {Bgr(0, 0, 255)});
    ASSERT_TRUE(red.Repair(0.0f, 2, CRaster::kSpaceHsl));
    EXPECT_EQ(Channels(red.ReadPixel(0, 0)), (std::vector<int>{1, 1, 255}));

    // A positive radius smooths a lone bright point.
    CRaster spot(5, 5, 24, 0);
    spot.FillBytes(0);
    spot.WritePixel(2, 2, Gray(200), false);
    // 100 equals 200 + 0.125 * (-400 - 400), the curvature step of the first test applied once to
    // this point.
    ASSERT_TRUE(spot.Repair(0.125f, 1, 0));
    EXPECT_EQ(spot.ReadPixel(2, 2).rgbRed, 100);
    CRaster empty;
    EXPECT_FALSE(empty.Repair(0.1f, 2, 0));
}
