// The 18 flip parameter files: every one present, in range, and the effect and speed steps
// differ visibly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data/InstalledData.h"

using namespace installed;

namespace {

// Each file name is "flip\\qiv" followed by the three digits; for example Flip(1, 2, 1) reads
// "flip\\qiv121.ini" from the skin archive.
Ini Flip(int effect, int speed, int direction) {
    return Ini(SkinEntry("flip\\qiv" + std::to_string(effect) + std::to_string(speed) +
                         std::to_string(direction) + ".ini"));
}

// The fold positions are keys "0" up to TOTAL - 1 in the TOTAL section. A missing key gives -1,
// which fails the later check that each fold is at least 0.
std::vector<int> Folds(const Ini& ini) {
    std::vector<int> folds;
    for (int i = 0; i < ini.GetInt("SETTING", "TOTAL"); ++i) folds.push_back(ini.GetInt("TOTAL", std::to_string(i), -1));
    return folds;
}

}  // namespace

// Three effects, three speeds and two directions make the 18 files checked here.
TEST(FlipFiles, EveryFileParsesWithinTheRenderersRanges) {
    constexpr int kPageWidth = 978;
    for (int e = 0; e < 3; ++e) {
        for (int s = 0; s < 3; ++s) {
            for (int d = 1; d <= 2; ++d) {
                SCOPED_TRACE("qiv" + std::to_string(e) + std::to_string(s) + std::to_string(d));
                const Ini ini = Flip(e, s, d);
                for (const char* key : {"SWING", "SLEEP", "STEP", "LIGHT", "SHADOW", "SHADOWWIDTH",
                                        "SHADOWPOWER", "SHADOWTOP", "SHADOWBOTTOM", "LIGHTARC",
                                        "LEFT", "RIGHT", "POWER", "TOTAL"}) {
                    EXPECT_TRUE(ini.Has("SETTING", key)) << key;
                }
                const int total = ini.GetInt("SETTING", "TOTAL");
                ASSERT_GE(total, 2);
                ASSERT_LE(total, 20);
                // SOUND is a step index, so it must come before the last step for the sound to be
                // played.
                EXPECT_LT(ini.GetInt("TOTAL", "SOUND"), total) << "the sound plays";
                EXPECT_GT(ini.GetInt("SETTING", "SLEEP"), 0);
                const int swing = ini.GetInt("SETTING", "SWING");
                EXPECT_GT(swing, 0);
                EXPECT_LE(swing, 60) << "the swing stays inside the window";
                EXPECT_LE(ini.GetInt("SETTING", "SHADOWTOP"), swing + 8);
                EXPECT_LE(ini.GetInt("SETTING", "SHADOWBOTTOM"), swing + 8);
                // A shadow and a light band that can be seen.
                EXPECT_NE(ini.GetInt("SETTING", "SHADOW"), 0);
                // Width times power over 10 must reach 30; for example, a width of 10 with a power
                // of 30 just passes.
                EXPECT_GE(ini.GetInt("SETTING", "SHADOWWIDTH") * ini.GetInt("SETTING", "SHADOWPOWER") / 10, 30);
                EXPECT_NE(ini.GetInt("SETTING", "LIGHT"), 0);
                EXPECT_GE(ini.GetInt("SETTING", "POWER"), 20);
                EXPECT_LT(ini.GetInt("SETTING", "LEFT"), ini.GetInt("SETTING", "RIGHT"));
                const std::vector<int> folds = Folds(ini);
                for (size_t i = 0; i < folds.size(); ++i) {
                    EXPECT_GE(folds[i], 0) << i;
                    // Every fold leaves at least 3 pixels of the 978-pixel page.
                    EXPECT_GE(kPageWidth - folds[i], 3) << i;
                    if (i > 0) {
                        // Forward the old page narrows toward the spine, backward the new one widens.
                        if (d == 1) {
                            EXPECT_GT(folds[i], folds[i - 1]) << i;
                        } else {
                            EXPECT_LT(folds[i], folds[i - 1]) << i;
                        }
                    }
                }
                if (d == 2) {
                    // The final backward fold must be near the spine, because the whole page is
                    // pasted right after it.
                    EXPECT_LT(folds.back(), 100) << "Finish pastes the whole page next";
                }
            }
        }
    }
}

TEST(FlipFiles, EffectAndSpeedStepsDifferVisibly) {
    for (int s = 0; s < 3; ++s) {
        for (int e = 1; e < 3; ++e) {
            const Ini weaker = Flip(e - 1, s, 1);
            const Ini stronger = Flip(e, s, 1);
            // Each step up in effect adds at least 10 to the swing and more than half again to the
            // shadow's width times power.
            EXPECT_GE(stronger.GetInt("SETTING", "SWING"), weaker.GetInt("SETTING", "SWING") + 10);
            EXPECT_GT(stronger.GetInt("SETTING", "SHADOWWIDTH") * stronger.GetInt("SETTING", "SHADOWPOWER"),
                      weaker.GetInt("SETTING", "SHADOWWIDTH") * weaker.GetInt("SETTING", "SHADOWPOWER") * 3 / 2);
            EXPECT_GT(stronger.GetInt("SETTING", "POWER"), weaker.GetInt("SETTING", "POWER"));
        }
    }
    for (int e = 0; e < 3; ++e) {
        for (int s = 1; s < 3; ++s) {
            const auto duration = [](const Ini& ini) {
                // Duration is the step count times the pause between steps.
                return ini.GetInt("SETTING", "TOTAL") * ini.GetInt("SETTING", "SLEEP");
            };
            // Each step at least a third quicker than the one before.
            EXPECT_LT(duration(Flip(e, s, 1)) * 3, duration(Flip(e, s - 1, 1)) * 2);
        }
    }
}
