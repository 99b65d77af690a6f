#pragma once
// The screen saver's four keys in section "attrib" of its settings file (selfexe.ini): ZELapp's
// screen-saver output writes them, the saver program reads them from the album it unpacked.

#include <string>

struct ScreenSaverSettings {
    static constexpr int kMinSeconds = 1, kMaxSeconds = 30;
    static constexpr int kEffectCount = 9;  // 0 random, then eight transitions

    int seconds = 2;   // srt: seconds each picture is shown
    int enlarge = 0;   // screnlarge: 1 fits each picture to the screen, 0 centres it
    int duration = 1;  // scrdura: the transition's length, 0 long, 1 normal, 2 short
    int effect = 0;    // screffects: the transition, 0 random

    // The transition's length in milliseconds.
    int TransitionMilliseconds() const;
};

// Sets the four keys, keeping everything else of the file. False when one could not be written.
bool WriteScreenSaverSettings(const std::string& path, const ScreenSaverSettings& settings);

// The keys of the file; missing or out-of-range values take the defaults above.
ScreenSaverSettings ReadScreenSaverSettings(const std::string& path);
