#pragma once
// The random numbers of the shaky, shattered, shuffle and turn-off effects. They draw from
// this generator of their own, never from the C library's rand(), which on glibc shares its
// state with random(): an effect seeding or drawing must not change the boards the game deals.
// Main thread only.

// STD
#include <cstdint>

/// Restarts the effects' sequence from seed (0 behaves as 1, like srand).
void vxEffectSeed(uint32_t seed);
/// The next number of the effects' sequence, 0…2^31 − 2.
int32_t vxEffectRandom();
/// rand() mod (2·range) − range with a number of the effects' sequence: −range…range − 1,
/// computed without overflow; 0 for a range below 1 (there is no span to draw from).
float vxEffectOffset(int32_t range);
