/*
 * Checks CRaster's colour effects on tiny pictures built with the effect test helpers: brightness
 * and contrast, gamma, solarize, RGB shift, hue and saturation, negate and gray-scale conversion,
 * as well as the colour-space conversions. Single gray levels run through each tone effect give
 * worked input and output pairs, and Channels reads results back as blue, green and red bytes.
 * Further tests check how a selection limits the true-colour effects, how palette pictures change
 * their colour table instead of pixels, and how a transparent colour is kept or carried along.
 * They also check that every effect refuses an empty picture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EffectTestImages.h"
#include "editor/image/Raster.h"

using namespace effecttest;

namespace {

// The result of an effect on one gray level, read from a one-row picture.
int GrayAfter(int level, const std::function<void(CRaster&)>& effect) {
    CRaster image;
    MakeRow(image, {Gray(BYTE(level))});
    effect(image);
    // The pixel is gray, so any channel gives the level.
    return image.ReadPixel(0, 0).rgbRed;
}

}  // namespace

TEST(ColorOps, ChannelEffectsFollowTheirFormulas) {
    using Effect = std::function<void(CRaster&)>;
    const Effect none = [](CRaster& i) { i.AdjustBrightnessContrast(0, 0); };
    const Effect brightest = [](CRaster& i) { i.AdjustBrightnessContrast(255, 0); };
    const Effect flat = [](CRaster& i) { i.AdjustBrightnessContrast(0, -100); };
    // Contrast -100 collapses every level to 128. Contrast 100 pushes levels below 128 down and
    // levels above it up, while 128 itself stays.
    const Effect steep = [](CRaster& i) { i.AdjustBrightnessContrast(0, 100); };
    const Effect gamma1 = [](CRaster& i) { i.ApplyGamma(1.0f); };
    const Effect gamma2 = [](CRaster& i) { i.ApplyGamma(2.0f); };
    const Effect solarize128 = [](CRaster& i) { i.Solarize(128); };
    const Effect solarize256 = [](CRaster& i) { i.Solarize(256); };
    const Effect solarize0 = [](CRaster& i) { i.Solarize(0); };
    const Effect shiftUp = [](CRaster& i) { i.ShiftRgb(100, 100, 100); };
    const Effect shiftDown = [](CRaster& i) { i.ShiftRgb(-100, -100, -100); };
    struct Case {
        const char* name;
        const Effect* effect;
        int in, out;
    };
    // Gamma 2 maps 64 to 127, matching 255·(64/255)^(1/2) ≈ 127.7 truncated. Solarize inverts
    // levels at or above its threshold: 128 becomes 255−128 = 127 at threshold 128, nothing
    // changes at 256, and 0 becomes 255 at 0. Shifts clamp to 0..255.
    const Case cases[] = {
        {"unchanged", &none, 77, 77},
        {"brightness 255", &brightest, 0, 255},
        {"contrast -100", &flat, 3, 128},
        {"contrast -100", &flat, 250, 128},
        {"contrast 100", &steep, 0, 0},
        {"contrast 100", &steep, 127, 126},
        {"contrast 100", &steep, 128, 128},
        {"contrast 100", &steep, 200, 255},
        {"gamma 1", &gamma1, 77, 77},
        {"gamma 2", &gamma2, 64, 127},
        {"gamma 2", &gamma2, 0, 0},
        {"gamma 2", &gamma2, 255, 255},
        {"solarize 128", &solarize128, 127, 127},
        {"solarize 128", &solarize128, 128, 127},
        {"solarize 256", &solarize256, 255, 255},
        {"solarize 0", &solarize0, 0, 255},
        {"shift up", &shiftUp, 200, 255},
        {"shift down", &shiftDown, 50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrayAfter(c.in, *c.effect), c.out) << c.name << " of " << c.in;
    }
}

TEST(ColorOps, ShiftRgbMovesEachChannelByItsOwnAmount) {
    CRaster image;
    MakeRow(image, {Bgr(10, 20, 30)});
    image.ShiftRgb(5, -30, 250);
    // ShiftRgb takes red, green, blue amounts. Blue 10+250 clamps to 255, green 20−30 clamps to 0,
    // and red 30+5 gives 35, listed blue first.
    EXPECT_EQ(Channels(image.ReadPixel(0, 0)), (std::vector<int>{255, 0, 35}));
}

TEST(ColorOps, ColourSpaceConversions) {
    struct Case {
        const char* name;
        RGBQUAD (*convert)(RGBQUAD);
        RGBQUAD in;
        std::vector<int> out;  // blue, green, red bytes
    };
    // HSL results put hue in red, saturation in green and lightness in blue. Hue runs red 0, green
    // 85, blue 170, and a gray has saturation 0 and comes back with hue 170.
    const Case cases[] = {
        {"HSL of red", CRaster::RgbToHsl, Bgr(0, 0, 255), {128, 255, 0}},
        {"HSL of green", CRaster::RgbToHsl, Bgr(0, 255, 0), {128, 255, 85}},
        {"HSL of blue", CRaster::RgbToHsl, Bgr(255, 0, 0), {128, 255, 170}},
        {"HSL of gray", CRaster::RgbToHsl, Gray(100), {100, 0, 170}},
        // Magenta-ish: red is largest, so H = dB - dG wraps below 0.
        {"HSL wraps", CRaster::RgbToHsl, Bgr(50, 0, 255), {128, 255, 248}},
        {"YUV of white", CRaster::RgbToYuv, Gray(255), {128, 128, 255}},
        {"YIQ of white", CRaster::RgbToYiq, Gray(255), {128, 127, 254}},
        {"XYZ of white", CRaster::RgbToXyz, Gray(255), {255, 255, 242}},
        {"RGB of HSL red", CRaster::HslToRgb, Bgr(128, 255, 0), {1, 1, 255}},
        {"RGB of YUV gray", CRaster::YuvToRgb, Bgr(128, 128, 90), {90, 90, 90}},
        {"RGB of YIQ gray", CRaster::YiqToRgb, Bgr(128, 128, 90), {90, 90, 90}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Channels(c.convert(c.in)), c.out) << c.name;
        // Every conversion clears the fourth byte.
        EXPECT_EQ(c.convert(c.in).rgbReserved, 0) << c.name;
    }
    // Below 60 degrees the result runs from the first value to the second by hue/60, here 0.5. A
    // hue of 400 wraps to 40, and at 300 the first value comes back unchanged.
    EXPECT_FLOAT_EQ(CRaster::HueToRgb(0.0f, 1.0f, 30.0f), 30 * 0.016666668f);
    EXPECT_FLOAT_EQ(CRaster::HueToRgb(0.0f, 1.0f, 400.0f), 40 * 0.016666668f);  // wrapped
    EXPECT_FLOAT_EQ(CRaster::HueToRgb(0.25f, 1.0f, 300.0f), 0.25f);
}

TEST(ColorOps, HueAndSaturation) {
    CRaster image;
    MakeRow(image, {Bgr(40, 90, 200), Bgr(255, 0, 0)});
    const RGBQUAD hsl = CRaster::RgbToHsl(Bgr(40, 90, 200));
    image.ShiftHueSaturation(0, -100);
    // Saturation −100 leaves a gray at the pixel's lightness. The expectation repeats the float
    // reciprocal of 255 so that its rounding matches.
    const int gray = int(hsl.rgbBlue * double(0.003921569f) * 255);
    EXPECT_EQ(Channels(image.ReadPixel(0, 0)), (std::vector<int>{gray, gray, gray}));

    // A third of a turn takes blue (H 170) to red (H 170 + 85 = 255, just short of a full turn).
    CRaster blue;
    MakeRow(blue, {Bgr(255, 0, 0)});
    // Hue units run 0..255 for a full turn, so 85 is a third of a turn.
    blue.ShiftHueSaturation(85, 0);
    const RGBQUAD turned = blue.ReadPixel(0, 0);
    EXPECT_GT(turned.rgbRed, 250);
    EXPECT_LT(turned.rgbBlue, 10);
}

TEST(ColorOps, GrayScaleBuildsAnEightBitGrayImage) {
    CRaster image;
    MakeRow(image, {Gray(255), Bgr(0, 255, 0), Bgr(0, 0, 255)});
    // The selection and shape set before the conversion must survive it, as checked afterwards.
    image.SetSelection(QRegion(1, 0, 1, 1), CRaster::RGN_COPY);
    image.ResetShape();
    ASSERT_TRUE(image.ToGrayScale());
    EXPECT_EQ(image.BitCount(), 8);
    EXPECT_TRUE(image.HasGrayPalette());
    EXPECT_EQ(image.ReadPixelIndex(0, 0), 255);
    // Green is weighted 601/1024 and red 306/1024. Because the weights total 1024, blue takes 117,
    // and white stays 255.
    EXPECT_EQ(image.ReadPixelIndex(1, 0), (601 * 255) >> 10);
    EXPECT_EQ(image.ReadPixelIndex(2, 0), (306 * 255) >> 10);
    ASSERT_NE(image.Selection(), nullptr);
    EXPECT_EQ(*image.Selection(), QRegion(1, 0, 1, 1));
    ASSERT_NE(image.Shape(), nullptr);

    // Palette pictures of every depth come out as the 8-bit ramp.
    for (int bits : {1, 4, 8}) {
        CRaster palette(3, 2, bits, 0);
        palette.SetPaletteEntry(0, Bgr(0, 255, 0));
        palette.SetPaletteEntry(1, Gray(200));
        palette.FillBytes(0);
        palette.WritePixelIndex(2, 1, 1);
        ASSERT_TRUE(palette.ToGrayScale()) << bits;
        EXPECT_EQ(palette.BitCount(), 8) << bits;
        EXPECT_TRUE(palette.HasGrayPalette()) << bits;
        // Entry 0 is pure green: 601·255 >> 10 = 149.
        EXPECT_EQ(palette.ReadPixelIndex(0, 0), 149) << bits;
        EXPECT_EQ(palette.ReadPixelIndex(2, 1), 200) << bits;  // the weights sum to 1024
    }

    CRaster text;
    MakeRow(text, {Gray(3)});
    // A transparent index on a true-colour picture makes the conversion refuse and leaves the
    // depth at 24.
    text.SetTransparentIndex(0);
    EXPECT_FALSE(text.ToGrayScale());
    EXPECT_EQ(text.BitCount(), 24);
    CRaster empty;
    EXPECT_FALSE(empty.ToGrayScale());
}

TEST(ColorOps, TransparentPixelsKeepTheirColourOnlyUnderTheToneEffects) {
    using Effect = std::function<void(CRaster&)>;
    struct Case {
        const char* name;
        Effect effect;
        bool keeps;
    };
    const Case cases[] = {
        {"brightness", [](CRaster& i) { i.AdjustBrightnessContrast(40, 20); }, true},
        {"rgb shift", [](CRaster& i) { i.ShiftRgb(10, 20, 30); }, true},
        {"gamma", [](CRaster& i) { i.ApplyGamma(2.0f); }, true},
        {"solarize", [](CRaster& i) { i.Solarize(10); }, false},
        {"hue", [](CRaster& i) { i.ShiftHueSaturation(60, 0); }, false},
    };
    // Pixel 0 matches the transparent colour. Pixel 1 differs by one blue level and must change
    // under every effect.
    const RGBQUAD key = Bgr(30, 60, 90);
    for (const Case& c : cases) {
        CRaster image;
        MakeRow(image, {key, Bgr(31, 60, 90)});
        image.SetTransparentIndex(0);
        image.SetBackgroundColor(key);
        c.effect(image);
        // Brightness, RGB shift and gamma leave the key-coloured pixel alone, while solarize and
        // hue change it.
        EXPECT_EQ(CRaster::ColorsEqual(image.ReadPixel(0, 0), key), c.keeps) << c.name;
        EXPECT_FALSE(CRaster::ColorsEqual(image.ReadPixel(1, 0), Bgr(31, 60, 90))) << c.name;
    }
    // Solarize carries the transparent colour along with the pixels.
    CRaster image;
    MakeRow(image, {key});
    image.SetTransparentIndex(0);
    image.SetBackgroundColor(key);
    image.Solarize(0);
    // Solarize 0 inverts every level, the background included: 255−30, 255−60 and 255−90.
    EXPECT_TRUE(CRaster::ColorsEqual(image.BackgroundColor(), Bgr(225, 195, 165)));
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(0, 0), image.BackgroundColor()));
}

TEST(ColorOps, SelectionLimitsEveryTrueColourEffectIncludingNegate) {
    using Effect = std::function<void(CRaster&)>;
    const Effect effects[] = {
        [](CRaster& i) { i.AdjustBrightnessContrast(30, 30); },
        [](CRaster& i) { i.ShiftRgb(1, 2, 3); },
        [](CRaster& i) { i.ApplyGamma(0.5f); },
        [](CRaster& i) { i.Solarize(50); },
        [](CRaster& i) { i.ShiftHueSaturation(40, 30); },
        [](CRaster& i) { i.Negate(); },
    };
    // An L-shaped selection: row 0 whole, then column 0 of rows 1 and 2.
    const QRegion selection = QRegion(0, 0, 4, 1) + QRegion(0, 1, 1, 2);
    int index = 0;
    for (const Effect& effect : effects) {
        CRaster image, before;
        MakeGradient(image, 4, 3);
        // A copy of the untouched gradient to compare against.
        before.CopyFrom(image, true, false);
        image.SetSelection(selection, CRaster::RGN_COPY);
        effect(image);
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                const bool same =
                    CRaster::ColorsEqual(image.ReadPixel(x, y), before.ReadPixel(x, y));
                // Every selected pixel must change and every other pixel must stay, so each effect
                // has to alter every gradient colour in the L.
                EXPECT_EQ(same, !selection.contains(QPoint(x, y)))
                    << "effect " << index << " at " << x << "," << y;
            }
        }
        ++index;
    }
}

TEST(ColorOps, NegateOfPalettePictures) {
    // A gray-ramp picture inverts the indices of the selected pixels only.
    CRaster ramp(3, 2, 8, 0);
    ramp.MakeGrayPalette();
    ramp.FillBytes(10);
    ramp.SetSelection(QRegion(0, 0, 1, 1) + QRegion(2, 1, 1, 1), CRaster::RGN_COPY);
    ASSERT_TRUE(ramp.Negate());
    // On a gray ramp, negation flips the index, 255 − 10 = 245, but only inside the selection.
    EXPECT_EQ(ramp.ReadPixelIndex(0, 0), 245);
    EXPECT_EQ(ramp.ReadPixelIndex(2, 1), 245);
    EXPECT_EQ(ramp.ReadPixelIndex(1, 0), 10);  // inside the box, outside the selection
    EXPECT_EQ(ramp.ReadPixelIndex(0, 1), 10);

    // Any other palette is inverted entry by entry, whatever the selection.
    CRaster colours(2, 1, 4, 0);
    // A palette that is not a gray ramp is negated in its table, so the selection cannot limit it.
    colours.SetPaletteEntry(3, Bgr(0, 100, 255));
    colours.SetSelection(QRegion(0, 0, 1, 1), CRaster::RGN_COPY);
    ASSERT_TRUE(colours.Negate());
    // The entry becomes 255−0, 255−100 and 255−255, in blue, green, red order.
    EXPECT_EQ(Channels(colours.PaletteEntry(3)), (std::vector<int>{255, 155, 0}));

    // Without a selection a true-colour picture inverts the transparent colour too.
    CRaster image;
    MakeRow(image, {Bgr(1, 2, 3)});
    image.SetBackgroundColor(Bgr(1, 2, 3));
    ASSERT_TRUE(image.Negate());
    EXPECT_EQ(Channels(image.ReadPixel(0, 0)), (std::vector<int>{254, 253, 252}));
    // With no selection, the background colour is negated along with the pixel.
    EXPECT_EQ(Channels(image.BackgroundColor()), (std::vector<int>{254, 253, 252}));
}

TEST(ColorOps, PalettePicturesChangeTheirColourTableAndSkipTheTransparentEntry) {
    CRaster image(2, 2, 8, 0);
    image.SetPaletteEntry(0, Gray(100));
    image.SetPaletteEntry(1, Gray(50));
    image.SetTransparentIndex(1);
    image.SetBackgroundColor(Gray(50));
    image.SetSelection(QRegion(0, 0, 1, 1), CRaster::RGN_COPY);
    // On a palette picture the shift changes colour table entries and skips the transparent entry
    // 1, even though the selection covers only one pixel.
    ASSERT_TRUE(image.ShiftRgb(10, 10, 10));
    EXPECT_EQ(Channels(image.PaletteEntry(0)), (std::vector<int>{110, 110, 110}));
    EXPECT_EQ(Channels(image.PaletteEntry(1)), (std::vector<int>{50, 50, 50}));
    // Entry 2 was never set; reading 10 after the shift shows it started at zero.
    EXPECT_EQ(Channels(image.PaletteEntry(2)), (std::vector<int>{10, 10, 10}));

    CRaster empty;
    // Every effect returns false on a picture with no pixels.
    EXPECT_FALSE(empty.Negate());
    EXPECT_FALSE(empty.AdjustBrightnessContrast(1, 1));
    EXPECT_FALSE(empty.ShiftRgb(1, 1, 1));
    EXPECT_FALSE(empty.ApplyGamma(1.0f));
    EXPECT_FALSE(empty.Solarize(1));
    EXPECT_FALSE(empty.ShiftHueSaturation(1, 1));
}
