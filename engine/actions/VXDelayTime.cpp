/*
 * Creates delays through vxCreate. Copy and reverse rebuild one from _duration, and update changes
 * nothing.
 */
#include "engine/actions/VXDelayTime.h"

VXDelayTime* VXDelayTime::actionWithDuration(double duration) {
    return vxCreate<VXDelayTime>([&](VXDelayTime& a) { return a.initWithDuration(duration); });
}

VXDelayTime* VXDelayTime::copy() const { return actionWithDuration(_duration); }

VXDelayTime* VXDelayTime::reverse() const { return actionWithDuration(_duration); }

void VXDelayTime::update(double) {}
