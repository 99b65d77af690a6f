#include "albumview/FlipParameters.h"

#include "platform/Profile.h"

#include <algorithm>

namespace {

constexpr int kDesignPageWidth = 994;
constexpr int kViewFrame = 14;  // the view's client width beyond the page
constexpr int kDefaultFolds[] = {75,  100, 125, 150, 175, 225, 275,
                                 325, 375, 425, 475, 525, 575, 625};

}  // namespace

int ScaleDesignPixels(int value, int clientWidth) {
    const double k = static_cast<double>(clientWidth - kViewFrame) / kDesignPageWidth;
    return static_cast<int>(value * k + 0.5);
}

FlipParameters ReadFlipParameters(const std::string& file, int clientWidth, int defaultTotal) {
    const auto setting = [&](const char* key, int defaultValue) {
        return platform::GetPrivateProfileInt("SETTING", key, defaultValue, file);
    };
    const auto scaled = [&](const char* key, int defaultValue) {
        return ScaleDesignPixels(setting(key, defaultValue), clientWidth);
    };
    FlipParameters p;
    p.swing = std::max(scaled("SWING", 60), 0);
    p.sleep = setting("SLEEP", 80);
    p.step = setting("STEP", 25);
    p.light = setting("LIGHT", 1);
    p.shadow = setting("SHADOW", 1);
    p.shadowWidth = scaled("SHADOWWIDTH", 6);
    p.shadowPower = setting("SHADOWPOWER", 6);
    p.shadowTop = scaled("SHADOWTOP", 0);
    p.shadowBottom = scaled("SHADOWBOTTOM", 6);
    p.lightArc = setting("LIGHTARC", 0);
    p.lightLeft = setting("LEFT", 100);
    p.lightRight = setting("RIGHT", 200);
    p.lightPower = setting("POWER", 30);
    p.total = std::clamp(setting("TOTAL", defaultTotal), 0, kMaxFlipFrames);
    p.sound = platform::GetPrivateProfileInt("TOTAL", "SOUND", 4, file);

    int fold = kDefaultFolds[0];
    for (int i = 0; i < p.total; ++i) {
        if (i < static_cast<int>(std::size(kDefaultFolds)))
            fold = kDefaultFolds[i];
        fold = platform::GetPrivateProfileInt("TOTAL", std::to_string(i), fold, file);
        p.folds[static_cast<size_t>(i)] = std::max(ScaleDesignPixels(fold, clientWidth), 0);
    }
    return p;
}

void ApplyFlipParameters(CPageTurnRenderer& renderer, const FlipParameters& p, bool photoPage) {
    if (photoPage)
        renderer.SetLighting(p.light, p.lightLeft, p.lightRight, p.lightPower);
    renderer.shadow = p.shadow;
    renderer.shadowWidth = p.shadowWidth;
    renderer.shadowPower = p.shadowPower;
    renderer.shadowTop = p.shadowTop;
    renderer.shadowBottom = p.shadowBottom;
    renderer.lightArc = p.lightArc;
}
