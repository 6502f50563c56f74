/*
 * Screen-free Endless formulas, each a single expression that the board layer and the rule tests
 * call directly.
 */
#include "game/board/EndlessRules.h"

// STD
#include <algorithm>
#include <cmath>

namespace EndlessRules {

double drainPerFrame(int32_t level) { return 1 + 0.1 * level; }

float drained(float value, int32_t level) { return std::max(0.0f, float(double(value) - drainPerFrame(level))); }

// Widened to 64 bits so 1000·level cannot overflow; at level 2 the counter must exceed 3000 before
// the level rises.
bool levelRises(int32_t level, int32_t counter) { return int64_t{1000} * level + 1000 < counter; }

float clampedTime(float value, float min, float max) {
    // Not std::clamp: an inverted range must not be undefined behaviour.
    return std::isnan(value) ? max : std::min(std::max(value, min), max);
}

float refillFallingTime(int32_t row) { return float(row * 0.02); }

const char* gameOverText(float time) { return time == 0 ? "Time up" : "No More Move"; }

int32_t clearingSound(float r) { return 1 + int32_t(r * 7); }

}  // namespace EndlessRules
