/*
 * Writes the saver's four keys as decimal text and reads them back, replacing any value outside
 * its range with the default.
 */
#include "core/formats/ScreenSaverSettings.h"

#include "platform/Profile.h"

namespace {

constexpr char kSaverSection[] = "attrib";

// Bounds are inclusive; a value outside them gives the fallback, not the nearest bound.
int InRange(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

}  // namespace

int ScreenSaverSettings::TransitionMilliseconds() const {
    static const int kLengths[] = {2000, 1000, 500};
    // duration picks the length: 0 gives 2000 and 2 gives 500. Anything outside 0 to 2, such as 7,
    // reads index 1 and gives 1000.
    return kLengths[InRange(duration, 0, 2, 1)];
}

bool WriteScreenSaverSettings(const std::string& path, const ScreenSaverSettings& settings) {
    using platform::WritePrivateProfileString;
    // Values are written unchecked; a failed key stops the chain and skips the keys after it.
    return WritePrivateProfileString(kSaverSection, "srt", std::to_string(settings.seconds), path) &&
           WritePrivateProfileString(kSaverSection, "screnlarge", std::to_string(settings.enlarge), path) &&
           WritePrivateProfileString(kSaverSection, "scrdura", std::to_string(settings.duration), path) &&
           WritePrivateProfileString(kSaverSection, "screffects", std::to_string(settings.effect), path);
}

ScreenSaverSettings ReadScreenSaverSettings(const std::string& path) {
    using platform::GetPrivateProfileInt;
    ScreenSaverSettings defaults, read;
    // A stored srt of 45 reads as 2, the default, not 30.
    read.seconds = InRange(GetPrivateProfileInt(kSaverSection, "srt", defaults.seconds, path),
                           ScreenSaverSettings::kMinSeconds, ScreenSaverSettings::kMaxSeconds,
                           defaults.seconds);
    read.enlarge = InRange(GetPrivateProfileInt(kSaverSection, "screnlarge", defaults.enlarge, path), 0, 1,
                           defaults.enlarge);
    read.duration = InRange(GetPrivateProfileInt(kSaverSection, "scrdura", defaults.duration, path), 0, 2,
                            defaults.duration);
    read.effect = InRange(GetPrivateProfileInt(kSaverSection, "screffects", defaults.effect, path), 0,
                          ScreenSaverSettings::kEffectCount - 1, defaults.effect);
    return read;
}
