/*
 * Tests ResampleImage and its helpers. Nearest sampling repeats or drops whole rows and columns,
 * and the smooth filter weighs neighbours. Palette, alpha, selection and shape are carried to the
 * new size, and results can be written to a separate destination. CRaster::StretchRegion scales
 * regions, and ReduceInto averages a part of a true-colour picture into a smaller one.
 */
#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"
#include "editor/ops/Resample.h"

using namespace effecttest;

TEST(Resample, NearestSampleRepeatsOrDropsWholeRowsAndColumns) {
    struct Case {
        int32_t width, height;
        int32_t (*sourceX)(int32_t);
        int32_t (*sourceY)(int32_t);
    };
    // Twice the size repeats each row and column; half keeps one of every two.
    const Case cases[] = {
        {12, 8, [](int32_t x) { return x / 2; }, [](int32_t y) { return y / 2; }},
        {3, 2, [](int32_t x) { return 2 * x + 1; }, [](int32_t y) { return 2 * y + 1; }},
        {6, 2, [](int32_t x) { return x; }, [](int32_t y) { return 2 * y + 1; }},
    };
    // Doubling 6x4 to 12x8 maps x to x / 2; halving to 3x2 keeps the odd rows and columns, 2x + 1;
    // 6x2 changes only the height.
    for (const Case& c : cases) {
        CRaster source;
        MakeGradient(source, 6, 4);
        // The image is a copy, so source stays at 6x4 for the comparison.
        CRaster image(source, true, false);
        ASSERT_TRUE(ResampleImage(image, c.width, c.height));
        ASSERT_EQ(image.Width(), c.width);
        ASSERT_EQ(image.Height(), c.height);
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(x, y),
                                                 source.ReadPixel(c.sourceX(x), c.sourceY(y))))
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
    }
}

TEST(Resample, SameSizeZeroSizeAndDestination) {
    CRaster image, before;
    MakeGradient(image, 4, 3);
    before.CopyFrom(image, true, false);
    EXPECT_TRUE(ResampleImage(image, 4, 3));
    EXPECT_EQ(Pixels(image), Pixels(before));
    // A zero or negative size is refused.
    EXPECT_FALSE(ResampleImage(image, 0, 3));
    EXPECT_FALSE(ResampleImage(image, 4, -1));

    CRaster copy;
    image.SetSelection(QRegion(1, 1, 1, 1), CRaster::RGN_COPY);
    // With a destination given, copy takes the pixels and the selection; at the same size the
    // pixels are unchanged.
    ASSERT_TRUE(ResampleImage(image, 4, 3, &copy));
    EXPECT_EQ(Pixels(copy), Pixels(before));
    ASSERT_NE(copy.Selection(), nullptr);

    CRaster bigger;
    ASSERT_TRUE(ResampleImage(image, 8, 6, &bigger));
    EXPECT_EQ(image.Width(), 4);  // the source stays as it was
    EXPECT_EQ(bigger.Width(), 8);
}

TEST(Resample, RegionsAlphaAndPaletteGoAlong) {
    CRaster image(4, 4, 4, kImageTiff);
    image.SetPaletteEntry(9, Bgr(9, 8, 7));
    image.FillBytes(0);
    image.WritePixelIndex(3, 3, 9);
    image.CreateAlpha();
    image.SetAlphaAt(3, 3, 77);
    image.SetSelection(QRegion(1, 1, 2, 2), CRaster::RGN_COPY);
    image.ResetShape();
    // Doubling makes each source pixel a 2x2 block: index 9 at (3,3) fills (6,6) to (7,7), alpha
    // 77 lands at (6,7) too, and the selection (1,1,2,2) becomes (2,2,4,4). Bit depth, type and
    // palette stay.
    ASSERT_TRUE(ResampleImage(image, 8, 8));
    EXPECT_EQ(image.BitCount(), 4);
    EXPECT_EQ(image.Type(), kImageTiff);
    EXPECT_EQ(image.ReadPixelIndex(7, 6), 9);
    EXPECT_EQ(Channels(image.PaletteEntry(9)), (std::vector<int>{9, 8, 7}));
    EXPECT_EQ(image.AlphaAt(6, 7), 77);
    ASSERT_NE(image.Selection(), nullptr);
    EXPECT_EQ(*image.Selection(), QRegion(2, 2, 4, 4));
    ASSERT_NE(image.Shape(), nullptr);
    // After resampling, the shape is the whole new picture.
    EXPECT_EQ(*image.Shape(), QRegion(0, 0, 8, 8));
}

TEST(Resample, SmoothFilterWeighsNeighbours) {
    // A black and a white column, four times as wide: the middle goes from dark to light.
    CRaster image;
    MakeRow(image, {Gray(0), Gray(255)});
    // With 2 source columns stretched to 8, the ends keep 0 and 255 and the values in between
    // never fall, with the middle ones off both extremes.
    ASSERT_TRUE(ResampleImage(image, 8, 1, nullptr, ResampleFilter::kSmooth));
    std::vector<int> reds;
    for (int32_t x = 0; x < 8; ++x) reds.push_back(image.ReadPixel(x, 0).rgbRed);
    EXPECT_EQ(reds.front(), 0);
    EXPECT_EQ(reds.back(), 255);
    EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end()));
    EXPECT_GT(reds[4], 0);
    EXPECT_LT(reds[3], 255);

    // A checkerboard halved averages to middle gray; a flat picture stays flat.
    CRaster board(4, 4, 24, 0);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) board.WritePixel(x, y, Gray((x + y) % 2 ? 255 : 0), false);
    }
    ASSERT_TRUE(ResampleImage(board, 2, 2, nullptr, ResampleFilter::kSmooth));
    // The tolerance of 8 leaves room for the filter's weights and rounding.
    EXPECT_NEAR(board.ReadPixel(0, 0).rgbRed, 128, 8);
    CRaster flat(7, 5, 24, 0);
    ASSERT_TRUE(ResampleImage(flat, 3, 11, nullptr, ResampleFilter::kSmooth));
    // A new 24-bit raster is all 255, and the smooth filter keeps it flat while shrinking one side
    // and growing the other.
    EXPECT_EQ(Pixels(flat), std::vector<int>(3 * 11 * 3, 255));
}

TEST(Resample, StretchRegionScalesEveryRectangle) {
    QRegion region = QRegion(1, 1, 2, 1) + QRegion(0, 2, 4, 2);
    // Factors of 1 leave the region as it was.
    EXPECT_TRUE(CRaster::StretchRegion(&region, 1.0f, 1.0f));
    EXPECT_EQ(region, QRegion(1, 1, 2, 1) + QRegion(0, 2, 4, 2));
    EXPECT_TRUE(CRaster::StretchRegion(&region, 2.0f, 0.5f));
    // Worked: (0,2,4,2) scaled by (2, 0.5) is (0,1,8,1), while (1,1,2,1) would be only 0.5 high.
    EXPECT_EQ(region, QRegion(0, 1, 8, 1));  // the first row rounds to nothing
    EXPECT_FALSE(CRaster::StretchRegion(nullptr, 2.0f, 2.0f));
    // A null region is refused for factors of 2 but accepted for factors of 1.
    EXPECT_TRUE(CRaster::StretchRegion(nullptr, 1.0f, 1.0f));
}

TEST(Resample, ReduceAveragesTheCellsOfAPartAndCarriesItsRegions) {
    CRaster image;
    MakeGradient(image, 8, 6);
    for (int32_t y = 0; y < 6; ++y)  // blocks whose averages need rounding, up and down
        for (int32_t x = 0; x < 8; ++x)
            image.WritePixel(
                x, y, Bgr(BYTE(x * 37 + y * 11), BYTE(x * y * 7 + x), BYTE(200 - x * y)), false);
    // The part (2,1)-(7,4), 6 x 4, into 3 x 2: every target pixel is a 2 x 2 block.
    image.SetSelection(QRegion(2, 1, 6, 4), CRaster::RGN_COPY);
    CRaster reduced;
    ASSERT_TRUE(ReduceInto(image, QRect(2, 1, 6, 4), 3, 2, reduced));
    ASSERT_EQ(QSize(reduced.Width(), reduced.Height()), QSize(3, 2));
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            std::vector<int> expected(3, 0);
            for (int32_t dy = 0; dy < 2; ++dy)
                for (int32_t dx = 0; dx < 2; ++dx) {
                    const std::vector<int> c =
                        Channels(image.ReadPixel(2 + 2 * x + dx, 1 + 2 * y + dy));
                    for (int ch = 0; ch < 3; ++ch) expected[size_t(ch)] += c[size_t(ch)];
                }
            // Rounded average of four: a sum of 6 gives (6 + 2) / 4 = 2, and a sum of 5 gives 1.
            for (int& v : expected) v = (v + 2) / 4;
            EXPECT_EQ(Channels(reduced.ReadPixel(x, y)), expected) << x << "," << y;
        }
    }
    ASSERT_NE(reduced.Selection(), nullptr);
    // The selection equals the part, so it comes out as the whole reduced picture.
    EXPECT_EQ(*reduced.Selection(), QRegion(0, 0, 3, 2));

    // Only true colour without alpha, a part inside the picture, and never larger.
    CRaster palette(4, 4, 8, kImageBmp), alpha;
    MakeGradient(alpha, 4, 4);
    alpha.CreateAlpha();
    EXPECT_FALSE(ReduceInto(palette, QRect(0, 0, 4, 4), 2, 2, reduced));
    EXPECT_FALSE(ReduceInto(alpha, QRect(0, 0, 4, 4), 2, 2, reduced));
    // The part (4,2,6,4) runs to column 9 of an 8-column picture.
    EXPECT_FALSE(ReduceInto(image, QRect(4, 2, 6, 4), 2, 2, reduced));
    // A target 5 wide exceeds the part's 4 columns, and the next line's width of 0 is refused too.
    EXPECT_FALSE(ReduceInto(image, QRect(0, 0, 4, 4), 5, 2, reduced));
    EXPECT_FALSE(ReduceInto(image, QRect(0, 0, 4, 4), 0, 2, reduced));
}
