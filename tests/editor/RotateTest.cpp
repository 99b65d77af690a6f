/*
 * Tests Rotate and RotateSelection. Quarter and whole turns only swap width and height and match
 * TurnClockwise, TurnCounterClockwise and a flip with a mirror. Other angles grow the picture,
 * leave its corners white and out of the shape, and cut a shaped picture to its new shape. Further
 * checks cover a turned selection with its alpha, palette pictures and a cancelled rotation.
 */
#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

namespace {

// The region of the points for which `inside` holds, built point by point, in the form a region
// keeps itself.
template <typename Inside>
QRegion RegionOfPoints(int32_t width, int32_t height, Inside inside) {
    // Points are visited row by row, left to right, and each one inside is added as a unit square.
    QRegion region;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (inside(x, y))
                region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

}  // namespace

TEST(Rotate, SizesOfQuarterAndWholeTurnsKeepEveryRowAndColumn) {
    struct Case {
        float angle;
        int32_t width, height;
    };
    // -90 and 450 give the sizes of 270 and 90, so angles act modulo 360.
    const Case cases[] = {{0, 100, 80},   {90, 80, 100},  {180, 100, 80}, {270, 80, 100},
                          {360, 100, 80}, {-90, 80, 100}, {450, 80, 100}};
    for (const Case& c : cases) {
        CRaster image(100, 80, 24, 0);
        ASSERT_TRUE(image.Rotate(c.angle)) << c.angle;
        EXPECT_EQ(image.Width(), c.width) << c.angle;
        EXPECT_EQ(image.Height(), c.height) << c.angle;
        ASSERT_NE(image.Shape(), nullptr) << c.angle;
        // Even a quarter turn sets the shape, to the whole new rectangle.
        EXPECT_EQ(*image.Shape(), QRegion(0, 0, c.width, c.height)) << c.angle;
    }
}

TEST(Rotate, QuarterTurnsMatchTheExactTurnsAndPositiveIsClockwise) {
    CRaster source;
    MakeGradient(source, 5, 3);
    CRaster clockwise(source, true, false), expected;
    // Rotate(90) must give the same bytes as TurnClockwise, which makes positive angles clockwise.
    ASSERT_TRUE(clockwise.Rotate(90));
    ASSERT_TRUE(source.TurnClockwise(&expected));
    EXPECT_EQ(Pixels(clockwise), Pixels(expected));
    // The top-right corner ends at the bottom right.
    EXPECT_TRUE(CRaster::ColorsEqual(clockwise.ReadPixel(2, 4), source.ReadPixel(4, 0)));

    CRaster counter(source, true, false);
    ASSERT_TRUE(counter.Rotate(270));
    ASSERT_TRUE(source.TurnCounterClockwise(&expected));
    EXPECT_EQ(Pixels(counter), Pixels(expected));

    CRaster half(source, true, false);
    ASSERT_TRUE(half.Rotate(180));
    // 180 degrees equals a vertical flip followed by a horizontal mirror of a fresh copy.
    expected.CopyFrom(source, true, false);
    expected.FlipVertical();
    expected.MirrorHorizontal();
    EXPECT_EQ(Pixels(half), Pixels(expected));

    CRaster none(source, true, false);
    ASSERT_TRUE(none.Rotate(0));
    EXPECT_EQ(Pixels(none), Pixels(source));
}

TEST(Rotate, AnyAngleLeavesTheCornersOutOfTheShape) {
    CRaster image;
    MakeGradient(image, 21, 21);
    CRaster source(image, true, false);
    ASSERT_TRUE(image.Rotate(45));
    // A 21x21 picture turned by 45 degrees needs a larger square to hold all its corners.
    EXPECT_GT(image.Width(), 21);
    EXPECT_EQ(image.Width(), image.Height());
    ASSERT_NE(image.Shape(), nullptr);
    const QRegion& shape = *image.Shape();
    EXPECT_EQ(shape.boundingRect(), QRect(0, 0, image.Width(), image.Height()));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(image.Width() - 1, 0), QPoint(0, image.Height() - 1),
          QPoint(image.Width() - 1, image.Height() - 1)}) {
        EXPECT_FALSE(shape.contains(corner));
        // Uncovered points keep the white a new picture starts with.
        EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(corner.x(), corner.y()), Gray(255)));
    }
    // The centre of the turned square shows the centre (10, 10) of the source.
    const int32_t centre = image.Width() / 2;
    EXPECT_TRUE(shape.contains(QPoint(centre, centre)));
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(centre, centre), source.ReadPixel(10, 10)));
    // The region is kept in the same form as one built point by point.
    EXPECT_EQ(shape, RegionOfPoints(image.Width(), image.Height(), [&](int32_t x, int32_t y) {
                  return shape.contains(QPoint(x, y));
              }));
    // More than two rectangles: the shape follows the tilted edges rather than being one box.
    EXPECT_GT(shape.rectCount(), 2);
}

TEST(Rotate, ShapedPictureIsCutToItsNewShape) {
    CRaster image;
    MakeGradient(image, 30, 20);
    // Turning back by -30 starts from a picture whose shape is already the tilted one.
    ASSERT_TRUE(image.Rotate(30));
    const QSize turned(image.Width(), image.Height());
    ASSERT_TRUE(image.Rotate(-30));
    ASSERT_NE(image.Shape(), nullptr);
    const QRect box = image.Shape()->boundingRect();
    EXPECT_EQ(box, QRect(0, 0, image.Width(), image.Height()));
    EXPECT_LT(image.Width(), turned.width() + 20);
    // Back near the first size: the outer ring of the turned picture was cut away.
    EXPECT_NEAR(image.Width(), 30, 2);
    EXPECT_NEAR(image.Height(), 20, 2);
}

TEST(Rotate, RotateSelectionTurnsTheSelectionRegion) {
    CRaster image;
    MakeGradient(image, 9, 5);
    image.CreateAlpha();
    image.SetAlphaAt(4, 2, 200);
    const QRegion ellipse(0, 0, 9, 5, QRegion::Ellipse);
    image.SetSelection(ellipse, CRaster::RGN_COPY);
    ASSERT_TRUE(image.RotateSelection(90));
    // Turned point (x, y) comes from source point (y, 4 - x); the picture is then cut to the
    // turned ellipse's box.
    QRegion turned = RegionOfPoints(
        5, 9, [&](int32_t x, int32_t y) { return ellipse.contains(QPoint(y, 4 - x)); });
    // Before cutting, the turned ellipse lies in a 5x9 area; moving its box's top-left to the
    // origin matches the cut picture.
    const QRect box = turned.boundingRect();
    turned.translate(-box.topLeft());
    EXPECT_EQ(image.Width(), box.width());
    EXPECT_EQ(image.Height(), box.height());
    ASSERT_NE(image.Selection(), nullptr);
    EXPECT_EQ(*image.Selection(), turned);
    // Turning the selection leaves no shape.
    EXPECT_EQ(image.Shape(), nullptr);
    ASSERT_TRUE(image.HasAlpha());
    // Alpha 200 at source (4, 2) maps to turned (2, 4), since (y, 4 - x) = (4, 2), and is then
    // shifted by the box's corner.
    EXPECT_EQ(image.AlphaAt(2 - box.left(), 4 - box.top()), 200);
}

TEST(Rotate, PalettePicturesKeepTheirIndices) {
    CRaster image(4, 2, 4, 0);
    image.SetPaletteEntry(3, Bgr(1, 2, 3));
    image.FillBytes(0);
    image.WritePixelIndex(3, 0, 3);
    ASSERT_TRUE(image.Rotate(90));
    EXPECT_EQ(image.BitCount(), 4);
    // A 4x2 picture turned clockwise is 2x4, and source (3, 0) lands at (1, 3): turned (x, y)
    // comes from (y, 1 - x).
    EXPECT_EQ(image.ReadPixelIndex(1, 3), 3);
    EXPECT_EQ(Channels(image.PaletteEntry(3)), (std::vector<int>{1, 2, 3}));
    CRaster empty;
    // An empty raster is refused by both calls.
    EXPECT_FALSE(empty.Rotate(10));
    EXPECT_FALSE(empty.RotateSelection(10));
}

TEST(Rotate, CancelledRotationKeepsTheInitialFillOutsideTheRowsDone) {
    CRaster image;
    MakeGradient(image, 6, 4);
    // Cancel is set before the call, yet Rotate still returns true with the grown size.
    image.SetCancel(true);
    ASSERT_TRUE(image.Rotate(30));
    EXPECT_GT(image.Height(), 4);
    // Every byte stays at 255, the grown picture's initial fill.
    EXPECT_EQ(Pixels(image),
              std::vector<int>(size_t(image.Width()) * size_t(image.Height()) * 3, 255));
    EXPECT_EQ(image.Shape(), nullptr);  // no row was done, so no point is covered
}
