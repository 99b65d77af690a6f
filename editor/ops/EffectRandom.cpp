#include "editor/ops/EffectRandom.h"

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

uint32_t AdvancedRandomState(uint32_t state, uint64_t draws) {
    // The generator is affine, so its n-th power is found by squaring in log2(n) steps.
    uint32_t mul = 214013u, add = 2531011u;
    uint32_t totalMul = 1u, totalAdd = 0u;
    while (draws) {
        if (draws & 1u) {
            totalMul *= mul;
            totalAdd = totalAdd * mul + add;
        }
        add = add * mul + add;
        mul *= mul;
        draws >>= 1;
    }
    return state * totalMul + totalAdd;
}
