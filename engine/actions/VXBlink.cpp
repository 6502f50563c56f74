/*
 * Toggles a node's visibility over the duration, splitting t into one slice per blink, and
 * restores the visibility recorded at start when the action stops.
 */
#include "engine/actions/VXBlink.h"

// STD
#include <cmath>

// Vexel
#include "engine/actions/vxActionTargets.h"

VXBlink* VXBlink::actionWithDuration(double duration, uint64_t blinks) {
    return vxCreate<VXBlink>([&](VXBlink& a) { return a.initWithDuration(duration, blinks); });
}

bool VXBlink::initWithDuration(double duration, uint64_t blinks) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _times = blinks;
    return true;
}

VXBlink* VXBlink::copy() const { return actionWithDuration(_duration, _times); }

VXBlink* VXBlink::reverse() const { return actionWithDuration(_duration, _times); }

void VXBlink::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _originalState = vxTargetNode(target)->visible();
}

void VXBlink::update(double t) {
    if (isDone()) return;
    // A count of 0 makes the slice infinite: the node stays hidden.
    const float slice = 1.0f / static_cast<float>(_times);
    const float m = std::fmod(static_cast<float>(t), slice);
    // Each slice hides the node in its first half and shows it in the second. With 4 blinks the
    // slice is 0.25, so t = 0.3 gives m = 0.05 and the node is hidden.
    vxTargetNode(_target)->setVisible(m > slice / 2);
}

void VXBlink::stop() {
    vxTargetNode(_target)->setVisible(_originalState);
    VXActionInterval::stop();
}
