#include "data/VcdAudio.h"

#include <cmath>
#include <vector>

#include "data/Encoders.h"

namespace datagen {

std::string VcdTrackWav() {
    constexpr int kRate = 44100;
    constexpr double kSeconds = 150;
    constexpr double kBeat = 0.5;  // 120 beats a minute, a chord every two bars
    // C, A minor, F, G: root semitones from A4 and the chord's thirds and fifths.
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const size_t frames = static_cast<size_t>(kSeconds * kRate);
    std::vector<float> out(frames * 2);
    // Every note the piece uses, from three octaves below A4 upward.
    double noteHz[48];
    for (int i = 0; i < 48; ++i) noteHz[i] = 440.0 * std::pow(2.0, (i - 36) / 12.0);
    const auto hz = [&](int semis) { return noteHz[semis + 36]; };
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const int bar = static_cast<int>(t / (8 * kBeat));
        const int* chord = chords[bar % 4];
        // A soft pad of the chord, an octave below.
        double pad = 0;
        for (int n = 0; n < 3; ++n) pad += std::sin(2 * M_PI * hz(chord[n] - 12) * t) * 0.12;
        // An arpeggio of eighth notes, each a decaying bell-like tone.
        const double eighth = kBeat / 2;
        const int step = static_cast<int>(t / eighth);
        const double local = t - step * eighth;
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        const double f = hz(chord[pattern[step % 8]] + 12);
        const double arp = std::sin(2 * M_PI * f * local) * std::exp(-5 * local) * 0.22 +
                           std::sin(4 * M_PI * f * local) * std::exp(-9 * local) * 0.05;
        // Fade in and out over two seconds each.
        const double fade = std::min({1.0, t / 2, (kSeconds - t) / 2});
        const double pan = 0.5 + 0.3 * std::sin(step * 0.9);
        out[2 * i] = static_cast<float>((pad + arp * (1 - pan) * 1.4) * fade);
        out[2 * i + 1] = static_cast<float>((pad + arp * pan * 1.4) * fade);
    }
    return EncodeWavStereo(out, kRate);
}

}  // namespace datagen
