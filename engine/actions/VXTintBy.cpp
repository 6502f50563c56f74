/*
 * Tints by signed per-channel deltas. startWithTarget records the target's colour, and each update
 * sets every channel to its recorded value plus delta × t, clamped to 0..255. reverse builds a new
 * tint with negated deltas that records its own colour when started.
 */
#include "engine/actions/VXTintBy.h"

// STD
#include <algorithm>

// Vexel
#include "engine/actions/vxActionTargets.h"

namespace {

// The sum is computed in double, truncated toward zero, then clamped. For example, from 200 with
// delta 100 at t 0.8 gives 280, which is clamped to 255.
uint8_t channel(int16_t from, int16_t delta, double t) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(from + delta * t), 0, 255));
}

}  // namespace

VXTintBy* VXTintBy::actionWithDuration(double duration, int16_t red, int16_t green, int16_t blue) {
    return vxCreate<VXTintBy>([&](VXTintBy& a) { return a.initWithDuration(duration, red, green, blue); });
}

bool VXTintBy::initWithDuration(double duration, int16_t red, int16_t green, int16_t blue) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _deltaR = red;
    _deltaG = green;
    _deltaB = blue;
    return true;
}

VXTintBy* VXTintBy::copy() const { return actionWithDuration(_duration, _deltaR, _deltaG, _deltaB); }

VXTintBy* VXTintBy::reverse() const {
    // Negation promotes to int, so each value is cast back to int16_t.
    return actionWithDuration(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                              static_cast<int16_t>(-_deltaB));
}

void VXTintBy::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    const _vxColor3B color = vxTargetRGBA(target)->color();
    _fromR = color.r;
    _fromG = color.g;
    _fromB = color.b;
}

void VXTintBy::update(double t) {
    vxTargetRGBA(_target)->setColor({channel(_fromR, _deltaR, t), channel(_fromG, _deltaG, t), channel(_fromB, _deltaB, t)});
}
