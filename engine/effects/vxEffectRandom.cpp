/*
 * Keeps the effects' single minstd_rand engine, built on first use, and takes every effect number
 * from it.
 */
#include "engine/effects/vxEffectRandom.h"

// STD
#include <random>

namespace {

std::minstd_rand& generator() {
    static std::minstd_rand engine;
    return engine;
}

}  // namespace

void vxEffectSeed(uint32_t seed) { generator().seed(seed ? seed : 1u); }

int32_t vxEffectRandom() { return static_cast<int32_t>(generator()() - 1); }

float vxEffectOffset(int32_t range) {
    if (range < 1) return 0;
    const int64_t span = 2 * int64_t{range};
    // Example: range 3 draws mod 6, so 0…5 becomes −3…2.
    return static_cast<float>(vxEffectRandom() % span - range);
}
