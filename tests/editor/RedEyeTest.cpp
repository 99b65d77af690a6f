/*
 * Checks RemoveRedEye's strength scale on a two-pixel true-colour row and on a palette picture,
 * where the palette entry itself is changed, and checks that an empty raster is refused.
 */
#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

TEST(RedEye, StrengthSetsContrastAndSaturation) {
    const RGBQUAD red = Bgr(50, 100, 200);
    struct Case {
        int strength;
        std::vector<int> want;
    };
    // Strength 0 is expected to equal one HSL round trip, so the rounding of both conversions is
    // part of the expected value.
    const RGBQUAD roundTrip = CRaster::HslToRgb(CRaster::RgbToHsl(red));
    const Case cases[] = {
        // Strength 0 only passes through HSL and back.
        {0, Channels(roundTrip)},
        // Strength 100: contrast 1.3 gives (26, 91, 221), then no saturation: L = 124.
        {100, {124, 124, 124}},
    };
    for (const Case& c : cases) {
        CRaster image;
        MakeRow(image, {red, red});
        // Both pixels are checked, so the whole picture changes although the selection covers only
        // the first one.
        image.SetSelection(QRegion(0, 0, 1, 1), CRaster::RGN_COPY);  // not consulted
        ASSERT_TRUE(image.RemoveRedEye(c.strength));
        EXPECT_EQ(Channels(image.ReadPixel(0, 0)), c.want) << c.strength;
        EXPECT_EQ(Channels(image.ReadPixel(1, 0)), c.want) << c.strength;
    }
    CRaster palette(2, 1, 8, 0);
    palette.SetPaletteEntry(5, red);
    ASSERT_TRUE(palette.RemoveRedEye(100));
    EXPECT_EQ(Channels(palette.PaletteEntry(5)), (std::vector<int>{124, 124, 124}));
    CRaster empty;
    EXPECT_FALSE(empty.RemoveRedEye(50));
}
