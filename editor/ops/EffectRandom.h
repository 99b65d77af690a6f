#pragma once
// The pseudo-random source of the noise effect: the C run-time's linear congruential generator,
// with one state per thread that starts at 1. An effect dialog's worker thread seeds it with 1
// when it starts, so each opening of the dialog replays the same noise even on a pooled thread.

#include <cstdint>

void SeedEffectRandom(uint32_t seed);
// The next value, 0 to 32767.
int EffectRandom();
// The state a generator in `state` reaches after `draws` further values, without drawing them.
uint32_t AdvancedRandomState(uint32_t state, uint64_t draws);

// The calling thread's generator for a long run of draws: the state is taken once and given
// back when the run ends, so the draws cost no thread-local access each.
class EffectRandomRun {
public:
    EffectRandomRun();
    ~EffectRandomRun();
    EffectRandomRun(const EffectRandomRun&) = delete;
    EffectRandomRun& operator=(const EffectRandomRun&) = delete;

    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};
