/*
 * Sets the target's opacity rising with t. Its reverse is a VXFadeOut of the same duration.
 */
#include "engine/actions/VXFadeIn.h"

// Vexel
#include "engine/actions/VXFadeOut.h"
#include "engine/actions/vxActionTargets.h"

VXFadeIn* VXFadeIn::actionWithDuration(double duration) {
    return vxCreate<VXFadeIn>([&](VXFadeIn& a) { return a.initWithDuration(duration); });
}

VXFadeIn* VXFadeIn::copy() const { return actionWithDuration(_duration); }

VXActionInterval* VXFadeIn::reverse() const { return VXFadeOut::actionWithDuration(_duration); }

// The truncation through int means t = 0.5 gives 127 (127.5 cut down), and only t = 1 reaches 255.
void VXFadeIn::update(double t) { vxTargetRGBA(_target)->setOpacity(static_cast<uint8_t>(static_cast<int>(255 * t))); }
