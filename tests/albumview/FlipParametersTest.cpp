/*
 * Tests ReadFlipParameters, which reads a flip file's [SETTING] and [TOTAL] sections into a
 * FlipParameters. It scales design lengths to the view width and keeps each number in its range,
 * with defaults for a missing file or key. ApplyFlipParameters copies the values onto a
 * CPageTurnRenderer, whose DrawFrame is then timed on extreme values.
 */
#include "albumview/FlipParameters.h"

#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

namespace {

// Matches the (client − 14) / 994 factor used below: 1008 − 14 = 994, so the factor is exactly 1.
constexpr int kDesignClient = 1008;  // a page of the 994-pixel design width
// 511 − 14 = 497, half of 994, so the factor is 0.5.
constexpr int kHalfClient = 511;     // a page half as wide

// Each call writes to a fresh temporary folder; a write failure is reported but the test carries
// on.
std::string WriteFlipFile(const std::string& text) {
    const std::string path = testenv::MakeTempFolder("flip") + "/qiv001.ini";
    EXPECT_TRUE(testenv::WriteFile(path, text));
    return path;
}

TEST(FlipParameters, MissingFileGivesOneFrameAtTheDefaultFold) {
    const FlipParameters p =
        ReadFlipParameters(testenv::MakeTempFolder() + "/none.ini", kDesignClient);
    EXPECT_EQ(p.total, 1);
    EXPECT_EQ(p.folds[0], 75);
    EXPECT_EQ(p.swing, 60);
    EXPECT_EQ(p.sleep, 80);
    EXPECT_EQ(p.step, 25);
    EXPECT_EQ(p.light, 1);
    EXPECT_EQ(p.shadow, 1);
    EXPECT_EQ(p.shadowWidth, 6);
    EXPECT_EQ(p.shadowPower, 6);
    EXPECT_EQ(p.shadowTop, 0);
    EXPECT_EQ(p.shadowBottom, 6);
    EXPECT_EQ(p.lightArc, 0);
    EXPECT_EQ(p.lightLeft, 100);
    EXPECT_EQ(p.lightRight, 200);
    EXPECT_EQ(p.lightPower, 30);
    EXPECT_EQ(p.sound, 4);
}

// Design lengths follow the view's width (rounded half up); the others stay as written.
TEST(FlipParameters, DesignLengthsAreScaled) {
    const std::string file = WriteFlipFile(
        "[SETTING]\r\nSWING=44\r\nSLEEP=55\r\nSHADOWWIDTH=12\r\nSHADOWPOWER=70\r\nSHADOWTOP=46\r\n"
        "SHADOWBOTTOM=45\r\nLIGHTARC=6\r\nLEFT=100\r\nRIGHT=240\r\nPOWER=48\r\nTOTAL=3\r\n"
        "[TOTAL]\r\nSOUND=1\r\n0=75\r\n1=483\r\n2=930\r\n");
    const FlipParameters full = ReadFlipParameters(file, kDesignClient);
    EXPECT_EQ(full.swing, 44);
    EXPECT_EQ(full.shadowTop, 46);
    EXPECT_EQ((std::array{full.folds[0], full.folds[1], full.folds[2]}),
              (std::array{75, 483, 930}));

    const FlipParameters half = ReadFlipParameters(file, kHalfClient);
    // 44 × 0.5 = 22; shadowWidth 12 becomes 6; shadowTop 46 becomes 23.
    EXPECT_EQ(half.swing, 22);
    EXPECT_EQ(half.shadowWidth, 6);
    EXPECT_EQ(half.shadowTop, 23);
    EXPECT_EQ(half.shadowBottom, 23);  // 22.5 rounds up
    // Folds round half up: 75 → 37.5 → 38, 483 → 241.5 → 242, 930 → 465.
    EXPECT_EQ((std::array{half.folds[0], half.folds[1], half.folds[2]}),
              (std::array{38, 242, 465}));
    // Sleep, powers, arc, light positions, total and sound are not scaled.
    EXPECT_EQ(half.sleep, 55);
    EXPECT_EQ(half.shadowPower, 70);
    EXPECT_EQ(half.lightArc, 6);
    EXPECT_EQ(half.lightLeft, 100);
    EXPECT_EQ(half.lightRight, 240);
    EXPECT_EQ(half.lightPower, 48);
    EXPECT_EQ(half.total, 3);
    EXPECT_EQ(half.sound, 1);
}

// Frames past the table hold at most 20; a missing fold takes its default, and past the
// defaults the fold before it; a negative fold or swing is taken as 0.
TEST(FlipParameters, FrameTableLimits) {
    const FlipParameters many = ReadFlipParameters(
        WriteFlipFile("[SETTING]\nTOTAL=25\nSWING=-4\n[TOTAL]\n0=-10\n15=700\n"), kDesignClient);
    // TOTAL=25 is cut down to kMaxFlipFrames.
    EXPECT_EQ(many.total, kMaxFlipFrames);
    EXPECT_EQ(many.swing, 0);
    EXPECT_EQ(many.folds[0], 0);
    EXPECT_EQ(many.folds[3], 150);
    // Fold 13 has a default (625); fold 14 has none and file gives none, so it repeats fold 13.
    // Fold 15 comes from the file and folds 16 to 19 repeat it.
    EXPECT_EQ(many.folds[13], 625);
    EXPECT_EQ(many.folds[14], 625);
    EXPECT_EQ(many.folds[15], 700);
    EXPECT_EQ(many.folds[19], 700);

    const FlipParameters none =
        ReadFlipParameters(WriteFlipFile("[SETTING]\nTOTAL=-3\n"), kDesignClient);
    // A negative TOTAL becomes 0 frames.
    EXPECT_EQ(none.total, 0);
}

// A file's numbers, however large or negative, come back inside their documented ranges, also
// scaled to a wide view.
TEST(FlipParameters, EveryNumberIsKeptInItsRange) {
    constexpr int kWideClient = 3000;
    // 2986 / 994, just over 3. Swing is capped at 994 design pixels and then scaled: 994 × k + 0.5
    // truncates to 2986.
    const double k = (kWideClient - 14) / 994.0;
    const std::string huge = WriteFlipFile(
        "[SETTING]\nSWING=2147483647\nSLEEP=2147483647\nSTEP=-2147483648\nLIGHT=-9\nSHADOW=77\n"
        "SHADOWWIDTH=2000000000\nSHADOWPOWER=2000000000\nSHADOWTOP=-2000000000\n"
        "SHADOWBOTTOM=2000000000\nLIGHTARC=2000000000\nLEFT=-2000000000\nRIGHT=2000000000\n"
        "POWER=2000000000\nTOTAL=2000000000\n[TOTAL]\nSOUND=99999999999\n0=2000000000\n1=-2000000000\n");
    const FlipParameters p = ReadFlipParameters(huge, kWideClient);
    const struct {
        const char* name;
        int value, expected;
    } fields[] = {
        {"swing", p.swing, static_cast<int>(994 * k + 0.5)},
        {"sleep", p.sleep, 10000},
        {"step", p.step, 0},
        {"light", p.light, 1},
        {"shadow", p.shadow, 1},
        {"shadow width", p.shadowWidth, static_cast<int>(994 * k + 0.5)},
        {"shadow power", p.shadowPower, 2550},
        {"shadow top", p.shadowTop, static_cast<int>(-2000 * k + 0.5)},
        {"shadow bottom", p.shadowBottom, static_cast<int>(2000 * k + 0.5)},
        {"light arc", p.lightArc, 10000},
        {"light left", p.lightLeft, -100000},
        {"light right", p.lightRight, 100000},
        {"light power", p.lightPower, 255},
        {"total", p.total, kMaxFlipFrames},
        {"fold 0", p.folds[0], static_cast<int>(1988 * k + 0.5)},
        {"fold 1", p.folds[1], 0},
    };
    for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    EXPECT_GE(p.sound, -1);
    EXPECT_LE(p.sound, kMaxFlipFrames);
    // Scaling saturates at ±kMaxScaledPixels instead of overflowing int.
    EXPECT_EQ(ScaleDesignPixels(INT_MAX, INT_MAX), kMaxScaledPixels);
    EXPECT_EQ(ScaleDesignPixels(INT_MIN, INT_MAX), -kMaxScaledPixels);
}

// The curl's arithmetic stays in range and its work within the page for any value a renderer
// may be handed: a swing near the int range once made the light band walk billions of rows.
TEST(FlipParameters, ExtremeShadingDrawsAFrameQuickly) {
    QImage screen(240, 120, QImage::Format_RGB32);
    screen.fill(qRgb(90, 90, 90));
    QImage page(200, 80, QImage::Format_RGB32);
    page.fill(qRgb(200, 180, 160));
    for (const int swing : {1700000000, INT_MAX, kMaxCurlSwing}) {
        for (const int extreme : {INT_MAX, INT_MIN}) {
            CPageTurnRenderer renderer;
            ASSERT_TRUE(renderer.Begin(screen, RECT{0, 0, 240, 120}, &page, swing));
            // For each of these swings Begin leaves shadowBottom at kMaxCurlSwing + 6, so larger
            // swings are handled as kMaxCurlSwing.
            EXPECT_EQ(renderer.shadowBottom, kMaxCurlSwing + 6);
            renderer.shadowWidth = extreme;
            renderer.shadowPower = extreme;
            renderer.shadowTop = extreme;
            renderer.shadowBottom = extreme == INT_MAX ? INT_MIN : INT_MAX;
            renderer.lightArc = extreme;
            renderer.SetLighting(1, -extreme - 1, extreme, extreme);
            const auto started = std::chrono::steady_clock::now();
            // Widths down to 3 columns cover nearly unturned to nearly fully turned.
            for (const int width : {200, 120, 3})
                ASSERT_NE(renderer.DrawFrame(RECT{0, 0, width, 120}), nullptr);
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
                << "swing " << swing << ", " << extreme;
        }
    }
    // And the largest values a flip file can give, through the file.
    const FlipParameters p = ReadFlipParameters(
        WriteFlipFile("[SETTING]\nSWING=99999999\nSHADOWWIDTH=99999999\nSHADOWPOWER=99999999\n"
                      "LIGHTARC=-99999999\nLEFT=-99999999\nRIGHT=99999999\nPOWER=99999999\n"),
        INT_MAX);
    CPageTurnRenderer renderer;
    ASSERT_TRUE(renderer.Begin(screen, RECT{0, 0, 240, 120}, &page, p.swing));
    // true selects the photo-page lighting, so the light band is drawn too.
    ApplyFlipParameters(renderer, p, true);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NE(renderer.DrawFrame(RECT{0, 0, 150, 120}), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

// The light band is the photo pages' only: a cover turns without it.
TEST(FlipParameters, AppliedToARenderer) {
    FlipParameters p;
    p.shadow = 0;
    p.shadowWidth = 18;
    p.shadowPower = 95;
    p.shadowTop = 62;
    p.shadowBottom = 61;
    p.lightArc = 14;
    p.lightLeft = 60;
    p.lightRight = 150;
    p.lightPower = 200;
    QImage black(200, 100, QImage::Format_RGB32);
    black.fill(Qt::black);
    for (const bool photoPage : {false, true}) {
        CPageTurnRenderer renderer;
        // An all-black screen and page with swing 0, so any non-black pixel comes from the
        // lighting.
        ASSERT_TRUE(renderer.Begin(black, RECT{0, 0, 200, 100}, &black, 0));
        ApplyFlipParameters(renderer, p, photoPage);
        EXPECT_EQ(renderer.shadow, 0);
        EXPECT_EQ(renderer.shadowWidth, 18);
        EXPECT_EQ(renderer.shadowPower, 95);
        EXPECT_EQ(renderer.shadowTop, 62);
        EXPECT_EQ(renderer.shadowBottom, 61);
        EXPECT_EQ(renderer.lightArc, 14);
        const QImage* frame = renderer.DrawFrame(RECT{0, 0, 190, 100});
        ASSERT_NE(frame, nullptr);
        // Pixel (105, 50) leaves black only on a photo page, where the light band is drawn.
        EXPECT_EQ(frame->pixel(105, 50) == qRgb(0, 0, 0), !photoPage);
    }
}

}  // namespace
