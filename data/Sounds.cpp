// The 21 page-turn sounds, synthesised: short, clean (soft attack and release, no clipping) and
// each recognisably its name.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "core/formats/ThemeTables.h"
#include "data/DataSet.h"
#include "data/Encoders.h"

namespace datagen {

namespace {

// Every duration is in seconds and becomes a sample count at this rate. AddSounds passes the same
// rate to EncodeWav, so the two must agree.
constexpr int kRate = 22050;
constexpr double kTau = 2 * M_PI;

using Wave = std::vector<float>;

// The sample count is truncated, so 0.05 s gives 1102 samples.
Wave Silence(double seconds) { return Wave(static_cast<size_t>(seconds * kRate), 0.0f); }

// The level rises linearly over attack, falls linearly over release, is 1 in between and 0 outside
// [0, length]. With length 0.16 and release 0.08, t = 0.12 gives (0.16 - 0.12) / 0.08 = 0.5.
double Envelope(double t, double attack, double length, double release) {
    if (t < 0 || t > length) return 0;
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0, (length - t) / release);
    return 1;
}

// Adds `fn(t)` (t in seconds from `start`) for `length` seconds.
void Mix(Wave& wave, double start, double length, const std::function<double(double)>& fn) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    // The wave grows with silence when a span runs past its end, so a part can start anywhere.
    // Overlapping parts add together, which is why Finish rescales the result afterwards.
    if (wave.size() < first + count) wave.resize(first + count, 0.0f);
    for (size_t i = 0; i < count; ++i) wave[first + i] += static_cast<float>(fn(static_cast<double>(i) / kRate));
}

// Decaying tone with a few partials: bells, chimes, plucks.
void Tone(Wave& w, double start, double freq, double length, double amp,
          std::vector<std::pair<double, double>> partials = {{1, 1}}, double decay = 6) {
    Mix(w, start, length, [=](double t) {
        double v = 0;
        // Each partial decays at a rate proportional to its ratio, so upper partials die first.
        // With decay 6, the fundamental falls to 1/e after 1/3 s and the second partial after 1/6
        // s.
        for (auto [ratio, gain] : partials) v += gain * std::sin(kTau * freq * ratio * t) * std::exp(-decay * ratio * t * 0.5);
        return amp * v * Envelope(t, 0.004, length, 0.03);
    });
}

// Sine sweep from f0 to f1 (exponential), with an envelope.
void Sweep(Wave& w, double start, double f0, double f1, double length, double amp, double vibrato = 0) {
    double phase = 0;
    // The phase is summed sample by sample rather than taken as f * t, because the frequency
    // changes over time; the mutable lambda keeps phase from one call to the next. The frequency
    // moves geometrically: 180 to 900 Hz over 0.22 s is about 402 Hz halfway (180 times the square
    // root of 5). Vibrato adds a 6 Hz wobble of that relative depth.
    Mix(w, start, length, [=](double t) mutable {
        const double f = f0 * std::pow(f1 / f0, t / length) * (1 + vibrato * std::sin(kTau * 6 * t));
        phase += kTau * f / kRate;
        return amp * std::sin(phase) * Envelope(t, 0.01, length, 0.05);
    });
}

// Filtered noise: the rustle of paper. `bright` 0..1 opens the filter; `shape` is the loudness
// over time. One-pole filters stay stable at any cutoff; a slow random flutter gives the
// crackle of a sheet.
void Rustle(Wave& w, double start, double length, double amp, double bright, uint32_t seed,
            const std::function<double(double)>& shape) {
    // The fixed seed makes each sound identical on every run. This one generator feeds both the
    // noise and the flutter, so both depend on the order of the draws.
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 1);
    double low = 0, slow = 0, flutter = 1;
    // The lambda captures by reference because Mix calls it before returning. The filter states
    // must also carry over from one sample to the next.
    Mix(w, start, length, [&](double t) {
        const double x = noise(rng);
        const double cutoff = 900 + 5200 * bright * (0.4 + 0.6 * shape(t));
        // This is the low-pass coefficient for the current cutoff. With bright 0.7 at full shape
        // the cutoff is 900 + 3640 = 4540 Hz, and it drops as shape falls, so the rustle dulls as
        // it fades.
        const double a = std::exp(-kTau * cutoff / kRate);
        low = a * low + (1 - a) * x;
        slow = 0.995 * slow + 0.005 * low;  // what the high-pass takes away
        // About one sample in 256 picks a new level between 0.55 and 1, and that level holds until
        // the next pick.
        if ((rng() & 0xFF) == 0) flutter = 0.55 + 0.45 * std::uniform_real_distribution<double>(0, 1)(rng);
        // Subtracting slow from low keeps only the band between the two filters.
        return amp * (low - slow) * flutter * shape(t) * Envelope(t, 0.005, length, 0.04);
    });
}

void Square(Wave& w, double start, double freq, double length, double amp) {
    Mix(w, start, length, [=](double t) {
        // Taking the sign of a sine gives a square wave, scaled here to half amplitude.
        const double s = std::sin(kTau * freq * t);
        return amp * (s > 0 ? 1.0 : -1.0) * 0.5 * Envelope(t, 0.003, length, 0.02);
    });
}

// Karplus-Strong plucked string.
void Pluck(Wave& w, double start, double freq, double length, double amp, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1, 1);
    // The delay line holds one period of kRate / freq samples, truncated. 440 Hz gives 50 samples,
    // so the pitch is rounded to a whole-sample period.
    const size_t period = static_cast<size_t>(kRate / freq);
    std::vector<double> line(period);
    for (auto& v : line) v = noise(rng);
    size_t at = 0;
    Mix(w, start, length, [&](double t) {
        const double out = line[at];
        const double next = line[(at + 1) % period];
        // Averaging each sample with its neighbour smooths the initial noise into a tone on every
        // trip round the loop. The factor just under one half drains a little energy on each pass,
        // so the string dies away.
        line[at] = 0.498 * (out + next);
        at = (at + 1) % period;
        return amp * out * Envelope(t, 0.001, length, 0.05);
    });
}

// Uses equal temperament counted from A4: 3 semitones gives about 523.3 Hz, and -5 gives about
// 329.6 Hz.
double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Keeps the loudest sample at `peak` and fades the very ends, so nothing clicks.
Wave Finish(Wave w, double peak = 0.7) {
    // Scales the wave so its loudest absolute sample equals peak; a loudest of 1.4 with peak 0.7
    // halves every sample. A wave that is all silent is left at zero.
    float loudest = 0;
    for (float v : w) loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0) {
        for (float& v : w) v = static_cast<float>(v * peak / loudest);
    }
    // Fades up to 80 samples linearly from zero at each end. A wave shorter than 160 samples fades
    // over half its length from each side.
    const size_t fade = std::min<size_t>(w.size() / 2, 80);
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        w[i] *= g;
        w[w.size() - 1 - i] *= g;
    }
    return w;
}

Wave Make(const std::string& name) {
    // Every sound starts as 0.05 s of silence, which is its minimum length; the parts mixed in
    // below extend it.
    Wave w = Silence(0.05);
    // Returns a Gaussian bump to use as Rustle's shape: 1 at centre, and about 0.37 at centre plus
    // or minus width.
    const auto swoosh = [](double centre, double width) {
        return [=](double t) { return std::exp(-std::pow((t - centre) / width, 2)); };
    };
    if (name == "Flipping - Normal") {
        Rustle(w, 0, 0.45, 1, 0.7, 1, swoosh(0.16, 0.09));
        Rustle(w, 0.28, 0.12, 0.6, 1.0, 2, swoosh(0.03, 0.02));  // the page lands
    } else if (name == "Flipping - Gentle") {
        Rustle(w, 0, 0.65, 0.7, 0.35, 3, swoosh(0.28, 0.16));
    } else if (name == "Flipping - Fast") {
        Rustle(w, 0, 0.22, 1, 0.9, 4, swoosh(0.07, 0.04));
        Rustle(w, 0.12, 0.08, 0.7, 1.0, 5, swoosh(0.02, 0.012));
    } else if (name == "Angel") {
        const int notes[] = {3, 7, 10, 15, 19};
        // Five rising notes enter 0.07 s apart over a faint, barely moving high sweep.
        for (int i = 0; i < 5; ++i) Tone(w, i * 0.07, NoteHz(notes[i]), 0.55, 0.3, {{1, 1}, {2, 0.3}, {3, 0.1}}, 3);
        Sweep(w, 0, 1760, 1780, 0.8, 0.05, 0.01);
    } else if (name == "Bells") {
        const int notes[] = {15, 12, 8};
        for (int i = 0; i < 3; ++i) Tone(w, i * 0.16, NoteHz(notes[i]), 0.6, 0.4, {{1, 1}, {2.76, 0.4}, {5.4, 0.2}, {0.5, 0.3}}, 4);
    } else if (name == "Digital") {
        const double freqs[] = {880, 1320, 1760, 1320};
        for (int i = 0; i < 4; ++i) Square(w, i * 0.06, freqs[i], 0.05, 0.25);
    } else if (name == "Dog") {
        for (int bark = 0; bark < 2; ++bark) {
            const double start = bark * 0.22;
            // A saw wave glides from 600 Hz at t = 0 toward 180 Hz, multiplied by a 900 Hz sine,
            // with a burst of noise under it.
            Mix(w, start, 0.16, [](double t) {
                const double f = 420 * std::exp(-3 * t) + 180;
                const double saw = std::fmod(f * t, 1.0) * 2 - 1;
                return 0.5 * saw * std::sin(kTau * 900 * t) * Envelope(t, 0.01, 0.16, 0.08);
            });
            Rustle(w, start, 0.14, 0.5, 0.4, 6 + bark, [](double) { return 1.0; });
        }
    } else if (name == "DoReMe") {
        const int notes[] = {3, 5, 7};  // C, D, E
        for (int i = 0; i < 3; ++i) Tone(w, i * 0.15, NoteHz(notes[i]), 0.18, 0.5, {{1, 1}, {2, 0.2}}, 2);
    } else if (name == "Game") {
        const int notes[] = {7, 11, 14, 19};
        for (int i = 0; i < 4; ++i) Square(w, i * 0.055, NoteHz(notes[i]), 0.05, 0.3);
    } else if (name == "Ghost") {
        Sweep(w, 0, 330, 520, 0.35, 0.5, 0.04);
        Sweep(w, 0.3, 520, 260, 0.45, 0.5, 0.05);
    } else if (name == "Gong") {
        Tone(w, 0, 110, 1.0, 0.5, {{1, 1}, {1.48, 0.6}, {2.03, 0.5}, {2.74, 0.35}, {3.9, 0.2}}, 2.2);
    } else if (name == "Guitar") {
        const int notes[] = {-5, -1, 2, 7};
        for (int i = 0; i < 4; ++i) Pluck(w, i * 0.035, NoteHz(notes[i]), 0.6, 0.4, 10 + i);
    } else if (name == "Idea") {
        Tone(w, 0, NoteHz(10), 0.25, 0.4, {{1, 1}, {3, 0.2}}, 5);
        Tone(w, 0.1, NoteHz(22), 0.45, 0.4, {{1, 1}, {2, 0.25}}, 4);
    } else if (name == "Jump") {
        Sweep(w, 0, 180, 900, 0.22, 0.6, 0.02);
        Sweep(w, 0.2, 900, 700, 0.12, 0.3);
    } else if (name == "Kiss") {
        Rustle(w, 0, 0.05, 0.8, 1.0, 20, [](double) { return 1.0; });
        Sweep(w, 0.02, 1400, 2400, 0.09, 0.4);
        Rustle(w, 0.1, 0.04, 0.5, 1.0, 21, [](double) { return 1.0; });
    } else if (name == "Pig") {
        for (int oink = 0; oink < 2; ++oink) {
            Mix(w, oink * 0.2, 0.15, [](double t) {
                const double f = 230 + 90 * std::sin(M_PI * t / 0.15);
                // A narrow pulse, high for 20% of each cycle, rises from 230 to 320 Hz and back
                // over each 0.15 s oink, with a 30 Hz tremolo on top.
                const double pulse = std::fmod(f * t, 1.0) < 0.2 ? 1.0 : -0.25;
                return 0.5 * pulse * (0.6 + 0.4 * std::sin(kTau * 30 * t)) * Envelope(t, 0.01, 0.15, 0.05);
            });
        }
    } else if (name == "Shining") {
        std::mt19937 rng(30);
        std::uniform_real_distribution<double> pick(0, 1);
        // The seeded generator gives the same nine pitches between 2000 and 4500 Hz on every run.
        for (int i = 0; i < 9; ++i) Tone(w, i * 0.045, 2000 + 2500 * pick(rng), 0.2, 0.2, {{1, 1}}, 12);
    } else if (name == "Shooting") {
        Sweep(w, 0, 2400, 300, 0.3, 0.5);
        Rustle(w, 0, 0.3, 0.3, 0.8, 31, [](double t) { return std::exp(-8 * t); });
    } else if (name == "Slipping") {
        Sweep(w, 0, 1400, 260, 0.45, 0.5, 0.01);
    } else if (name == "Trumpet") {
        const int notes[] = {-2, 2, 5};
        const double lengths[] = {0.12, 0.12, 0.3};
        double at = 0;
        for (int i = 0; i < 3; ++i) {
            const double f = NoteHz(notes[i]);
            const double len = lengths[i];
            Mix(w, at, len, [=](double t) {
                double v = 0;
                // Sums eight harmonics, each with gain 1 / h^0.9.
                for (int h = 1; h <= 8; ++h) v += std::sin(kTau * f * h * t) / std::pow(h, 0.9);
                return 0.25 * v * Envelope(t, 0.02, len, 0.03);
            });
            // The notes follow each other with 0.02 s gaps, starting at 0, 0.14 and 0.28 s.
            at += len + 0.02;
        }
    } else if (name == "Underwater") {
        std::mt19937 rng(40);
        std::uniform_real_distribution<double> pick(0, 1);
        for (int i = 0; i < 7; ++i) {
            const double f = 300 + 500 * pick(rng);
            // Each bubble starts at a random offset of up to 0.02 s and glides up by a factor of
            // 2.2.
            Sweep(w, i * 0.07 + 0.02 * pick(rng), f, f * 2.2, 0.06, 0.4);
        }
    } else {
        // A name with no branch stops the generator, so every name in the flip-sound table needs a
        // recipe here.
        std::fprintf(stderr, "mnemora-datagen: no sound made for \"%s\"\n", name.c_str());
        std::abort();
    }
    return Finish(std::move(w));
}

}  // namespace

void AddSounds(DataSet& set) {
    // Writes one WAV per name in the theme tables' flip-sound list, at bksound/<name>.wav.
    for (const std::string& name : themes::FlipSounds()) {
        set.skin["bksound/" + name + ".wav"] = EncodeWav(Make(name), kRate);
    }
}

}  // namespace datagen
