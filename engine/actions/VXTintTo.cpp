/*
 * Tints from the colour recorded at start to a fixed colour. Each channel moves linearly with t,
 * and startWithTarget must run before update.
 */
#include "engine/actions/VXTintTo.h"

// Vexel
#include "engine/actions/vxActionTargets.h"

namespace {

// to − from is computed as int, so a falling channel works. From 200 to 100 at t 0.25 gives 200 −
// 25 = 175, truncated toward zero, with no clamp.
uint8_t between(uint8_t from, uint8_t to, double t) { return static_cast<uint8_t>(static_cast<int>(from + (to - from) * t)); }

}  // namespace

VXTintTo* VXTintTo::actionWithDuration(double duration, uint8_t red, uint8_t green, uint8_t blue) {
    return vxCreate<VXTintTo>([&](VXTintTo& a) { return a.initWithDuration(duration, red, green, blue); });
}

bool VXTintTo::initWithDuration(double duration, uint8_t red, uint8_t green, uint8_t blue) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _to = {red, green, blue};
    return true;
}

VXTintTo* VXTintTo::copy() const { return actionWithDuration(_duration, _to.r, _to.g, _to.b); }

void VXTintTo::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _from = vxTargetRGBA(target)->color();
}

void VXTintTo::update(double t) {
    vxTargetRGBA(_target)->setColor({between(_from.r, _to.r, t), between(_from.g, _to.g, t), between(_from.b, _to.b, t)});
}
