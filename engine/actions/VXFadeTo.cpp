/*
 * Reads the opacity at start and interpolates linearly toward _toOpacity on each update.
 */
#include "engine/actions/VXFadeTo.h"

// Vexel
#include "engine/actions/vxActionTargets.h"

VXFadeTo* VXFadeTo::actionWithDuration(double duration, uint8_t opacity) {
    return vxCreate<VXFadeTo>([&](VXFadeTo& a) { return a.initWithDuration(duration, opacity); });
}

bool VXFadeTo::initWithDuration(double duration, uint8_t opacity) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _toOpacity = opacity;
    return true;
}

VXFadeTo* VXFadeTo::copy() const { return actionWithDuration(_duration, _toOpacity); }

void VXFadeTo::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    // Because the opacity is read at each start, a copy run later fades from whatever the node
    // shows by then.
    _fromOpacity = vxTargetRGBA(target)->opacity();
}

void VXFadeTo::update(double t) {
    // The uint8_t operands promote to int, so fading down works. From 200 to 50 at t = 0.5 gives
    // 200 − 75 = 125.
    const double opacity = _fromOpacity + (_toOpacity - _fromOpacity) * t;
    vxTargetRGBA(_target)->setOpacity(static_cast<uint8_t>(static_cast<int>(opacity)));
}
