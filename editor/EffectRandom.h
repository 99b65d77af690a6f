#pragma once
// The pseudo-random source of the noise effect: the C run-time's linear congruential generator,
// with one state per thread that starts at 1. An effect dialog's worker thread seeds it with 1
// when it starts, so each opening of the dialog replays the same noise even on a pooled thread.

#include <cstdint>

void SeedEffectRandom(uint32_t seed);
// The next value, 0 to 32767.
int EffectRandom();
