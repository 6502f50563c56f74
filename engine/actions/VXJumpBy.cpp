/*
 * Moves a node along a stacked motion. The offset is delta × t plus a parabolic height term
 * repeated _jumps times. VXJumpTo reuses all of this and only derives the delta at start.
 */
#include "engine/actions/VXJumpBy.h"

// STD
#include <cmath>

VXJumpBy* VXJumpBy::actionWithDuration(double duration, CGPoint position, double height, uint64_t jumps) {
    return vxCreate<VXJumpBy>([&](VXJumpBy& a) { return a.initWithDuration(duration, position, height, jumps); });
}

bool VXJumpBy::initWithDuration(double duration, CGPoint position, double height, uint64_t jumps) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _delta = position;
    _height = height;
    _jumps = jumps;
    return true;
}

VXJumpBy* VXJumpBy::copy() const { return actionWithDuration(_duration, _delta, _height, _jumps); }

VXJumpBy* VXJumpBy::reverse() const { return actionWithDuration(_duration, {-_delta.x, -_delta.y}, _height, _jumps); }

void VXJumpBy::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _motion.begin(vxTargetNode(target)->position());
}

void VXJumpBy::update(double t) {
    // The fraction into the current jump, in single precision as the engine always had it.
    const float frac = std::fmod(static_cast<float>(t * static_cast<double>(_jumps)), 1.0f);
    // 4 × frac × (1 − frac) peaks at 1 when frac = 0.5, so _height is the apex. frac = 0.6 adds
    // 0.96 × _height. With 0 jumps, frac stays 0 and the path is a straight line.
    const double y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    _motion.apply(vxTargetNode(_target), {_delta.x * t, y});
}

VXJumpTo* VXJumpTo::actionWithDuration(double duration, CGPoint position, double height, uint64_t jumps) {
    return vxCreate<VXJumpTo>([&](VXJumpTo& a) { return a.initWithDuration(duration, position, height, jumps); });
}

bool VXJumpTo::initWithDuration(double duration, CGPoint position, double height, uint64_t jumps) {
    if (!VXJumpBy::initWithDuration(duration, position, height, jumps)) return false;
    _endPosition = position;
    return true;
}

VXJumpTo* VXJumpTo::copy() const { return actionWithDuration(_duration, _endPosition, _height, _jumps); }

void VXJumpTo::startWithTarget(VXObject* target) {
    VXJumpBy::startWithTarget(target);
    // This must follow VXJumpBy::startWithTarget, because _motion.start is recorded there. The
    // delta is therefore recomputed each time the action starts.
    _delta = {_endPosition.x - _motion.start.x, _endPosition.y - _motion.start.y};
}
