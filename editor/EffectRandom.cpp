/*
 * Each thread keeps one generator state; a run copies it when constructed and writes it back when
 * destroyed.
 */
#include "editor/EffectRandom.h"

namespace {

thread_local uint32_t t_state = 1;

}  // namespace

void SeedEffectRandom(uint32_t seed) {
    t_state = seed;
}

int EffectRandom() {
    EffectRandomRun run;
    return run.Next();
}

EffectRandomRun::EffectRandomRun() : m_state(t_state) {}

EffectRandomRun::~EffectRandomRun() {
    t_state = m_state;
}
