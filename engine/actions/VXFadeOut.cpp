/*
 * Sets the target's opacity falling with t. Its reverse is a VXFadeIn of the same duration.
 */
#include "engine/actions/VXFadeOut.h"

// Vexel
#include "engine/actions/VXFadeIn.h"
#include "engine/actions/vxActionTargets.h"

VXFadeOut* VXFadeOut::actionWithDuration(double duration) {
    return vxCreate<VXFadeOut>([&](VXFadeOut& a) { return a.initWithDuration(duration); });
}

VXFadeOut* VXFadeOut::copy() const { return actionWithDuration(_duration); }

VXActionInterval* VXFadeOut::reverse() const { return VXFadeIn::actionWithDuration(_duration); }

// 255 × (1 − t) is truncated through int, so t = 0 sets 255, t = 0.5 sets 127 and t = 1 sets 0.
void VXFadeOut::update(double t) { vxTargetRGBA(_target)->setOpacity(static_cast<uint8_t>(static_cast<int>(255 * (1 - t)))); }
