/*
 * Reads a page turn's parameter file into FlipParameters and hands its shading to a renderer. The
 * SETTING and TOTAL sections are each loaded once by FlipSection. Every value is then looked up in
 * the loaded entries, clamped into its range, and, for lengths, scaled from the design width to
 * the view by ScaleDesignPixels. ApplyFlipParameters only copies fields, so it needs a
 * FlipParameters already read for the same view width.
 */
#include "albumview/FlipParameters.h"

#include "platform/CaseFold.h"
#include "platform/Profile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kDesignPageWidth = 994;
constexpr int kMaxDesignRows = 2000;
constexpr int kDefaultFolds[] = {75,  100, 125, 150, 175, 225, 275,
                                 325, 375, 425, 475, 525, 575, 625};

}  // namespace

int ScaleDesignPixels(int value, int clientWidth, int viewFrame) {
    // The page's share of the view over the design width. For example, 1008 wide with a frame of
    // 14 gives 994 / 994 = 1, so values pass unchanged; 511 with a frame of 10 gives 501 / 994,
    // about 0.504, and a swing of 60 becomes trunc(30.24 + 0.5) = 30.
    const double k = static_cast<double>(clientWidth - viewFrame) / kDesignPageWidth;
    const double scaled = std::trunc(value * k + 0.5);
    // Clamping in double before the cast keeps an extreme value or width from overflowing the int
    // conversion.
    return static_cast<int>(std::clamp(scaled, -static_cast<double>(kMaxScaledPixels),
                                       static_cast<double>(kMaxScaledPixels)));
}

namespace {

// One section of the file, read once; keys are found without regard to case, the first of a
// repeated key counting, as the profile calls find them.
class FlipSection {
public:
    FlipSection(const char* section, const std::string& file)
        : m_entries(platform::GetPrivateProfileSection(section, file)) {}

    // The first entry whose name matches, ignoring case, is parsed; text that is not a number
    // gives the default.
    int Int(const char* key, int defaultValue, int low, int high) const {
        int value = defaultValue;
        for (const auto& [name, text] : m_entries) {
            if (platform::EqualsNoCase(name, key)) {
                value = platform::ProfileIntValue(text, defaultValue);
                break;
            }
        }
        // The clamp applies to the default too, so a default outside the range is also brought
        // into it.
        return std::clamp(value, low, high);
    }
    int Flag(const char* key, int defaultValue) const {
        // The full int range leaves the clamp without effect; any non-zero number reads as 1.
        return Int(key, defaultValue, INT_MIN, INT_MAX) != 0 ? 1 : 0;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

}  // namespace

FlipParameters ReadFlipParameters(const std::string& file, int clientWidth, int defaultTotal,
                                  int viewFrame) {
    // Both sections are read once here instead of once per key looked up.
    const FlipSection setting("SETTING", file);
    const FlipSection total("TOTAL", file);
    const auto scaled = [&](const FlipSection& section, const char* key, int defaultValue, int low,
                            int high) {
        return ScaleDesignPixels(section.Int(key, defaultValue, low, high), clientWidth, viewFrame);
    };
    FlipParameters p;
    // The floor at 0 matters when the view is narrower than its frame, because the scale factor is
    // then negative.
    p.swing = std::max(scaled(setting, "SWING", 60, 0, kDesignPageWidth), 0);
    p.sleep = setting.Int("SLEEP", 80, 0, 10000);
    p.step = setting.Int("STEP", 25, 0, 10000);
    p.light = setting.Flag("LIGHT", 1);
    p.shadow = setting.Flag("SHADOW", 1);
    p.shadowWidth = std::max(scaled(setting, "SHADOWWIDTH", 6, 0, kDesignPageWidth), 0);
    p.shadowPower = setting.Int("SHADOWPOWER", 6, 0, 2550);
    // The shadow rows are not floored and may stay negative after scaling.
    p.shadowTop = scaled(setting, "SHADOWTOP", 0, -kMaxDesignRows, kMaxDesignRows);
    p.shadowBottom = scaled(setting, "SHADOWBOTTOM", 6, -kMaxDesignRows, kMaxDesignRows);
    p.lightArc = setting.Int("LIGHTARC", 0, -10000, 10000);
    p.lightLeft = setting.Int("LEFT", 100, -100000, 100000);
    p.lightRight = setting.Int("RIGHT", 200, -100000, 100000);
    p.lightPower = setting.Int("POWER", 30, -255, 255);
    // The limit keeps the fold loop below inside the folds array.
    p.total = setting.Int("TOTAL", defaultTotal, 0, kMaxFlipFrames);
    p.sound = total.Int("SOUND", 4, -1, kMaxFlipFrames);

    // Frames 0 to 13 start from the table; a later frame starts from the fold of the frame before.
    // For example, with TOTAL 16, key "13" = 700 and no keys "14" or "15", frames 14 and 15 both
    // take 700 design pixels.
    int fold = kDefaultFolds[0];
    for (int i = 0; i < p.total; ++i) {
        if (i < static_cast<int>(std::size(kDefaultFolds)))
            fold = kDefaultFolds[i];
        // The key is the frame number as decimal text: "0", "1", and so on.
        fold = total.Int(std::to_string(i).c_str(), fold, 0, 2 * kDesignPageWidth);
        // Entries at and beyond `total` keep 0.
        p.folds[static_cast<size_t>(i)] = std::max(ScaleDesignPixels(fold, clientWidth, viewFrame), 0);
    }
    return p;
}

void ApplyFlipParameters(CPageTurnRenderer& renderer, const FlipParameters& p, bool photoPage) {
    // The light band is set only for photo pages; the shading below is copied in every case.
    if (photoPage)
        renderer.SetLighting(p.light, p.lightLeft, p.lightRight, p.lightPower);
    renderer.shadow = p.shadow;
    renderer.shadowWidth = p.shadowWidth;
    renderer.shadowPower = p.shadowPower;
    renderer.shadowTop = p.shadowTop;
    renderer.shadowBottom = p.shadowBottom;
    renderer.lightArc = p.lightArc;
}
