// The 18 flip parameter files "flip/qiv<effect><speed><direction>.ini". Effect sets how strongly
// the page swings and how deep its shadow and light band are; speed sets the frame count and
// pacing; direction 1 folds the old page away, 2 unfolds the new one.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace datagen {

namespace {

struct Effect {
    int swing, shadowWidth, shadowPower, lightPower, lightLeft, lightRight, lightArc;
};
struct Speed {
    int frames, sleep, sound;
};

// Weak, Normal, Strong.
constexpr Effect kEffects[] = {
    {24, 8, 45, 28, 110, 200, 0},
    {44, 12, 70, 48, 100, 240, 6},
    {60, 18, 95, 72, 90, 290, 14},
};
// Slow, Normal, Fast.
constexpr Speed kSpeeds[] = {{16, 70, 1}, {11, 55, 1}, {7, 40, 0}};

// Fold positions of a forward turn: the page's edge starts near the right edge and slows
// down as it reaches the spine, where the page is seen edge-on.
std::vector<int> ForwardFolds(int frames) {
    std::vector<int> folds;
    for (int i = 0; i < frames; ++i) {
        const double t = frames == 1 ? 1.0 : static_cast<double>(i) / (frames - 1);
        const double eased = std::sin(t * M_PI / 2);
        folds.push_back(static_cast<int>(std::lround(36 + (930 - 36) * eased)));
    }
    return folds;
}

std::string FlipFile(const Effect& e, const Speed& s, bool forward) {
    std::vector<int> folds = ForwardFolds(s.frames);
    if (!forward) std::reverse(folds.begin(), folds.end());
    // The shadow lies on the page itself: from its bottom row up, mirrored from its top row.
    const int shadowRow = e.swing + 2;
    std::string out;
    const auto line = [&](const std::string& key, int value) {
        out += key + "=" + std::to_string(value) + "\r\n";
    };
    out += "[SETTING]\r\n";
    line("SWING", e.swing);
    line("SLEEP", s.sleep);
    line("STEP", 25);
    line("LIGHT", 1);
    line("SHADOW", 1);
    line("SHADOWWIDTH", e.shadowWidth);
    line("SHADOWPOWER", e.shadowPower);
    line("SHADOWTOP", shadowRow);
    line("SHADOWBOTTOM", shadowRow);
    line("LIGHTARC", e.lightArc);
    line("LEFT", e.lightLeft);
    line("RIGHT", e.lightRight);
    line("POWER", e.lightPower);
    line("TOTAL", s.frames);
    out += "\r\n[TOTAL]\r\n";
    line("SOUND", s.sound);
    for (int i = 0; i < s.frames; ++i) line(std::to_string(i), folds[static_cast<size_t>(i)]);
    return out;
}

}  // namespace

void AddFlipFiles(DataSet& set) {
    for (int e = 0; e < 3; ++e) {
        for (int s = 0; s < 3; ++s) {
            for (int d = 1; d <= 2; ++d) {
                const std::string name = "flip/qiv" + std::to_string(e) + std::to_string(s) +
                                         std::to_string(d) + ".ini";
                set.skin[name] = FlipFile(kEffects[e], kSpeeds[s], d == 1);
            }
        }
    }
}

}  // namespace datagen
