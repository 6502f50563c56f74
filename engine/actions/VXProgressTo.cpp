/*
 * Moves a VXProgressTimer's percentage linearly from _from to _to as t runs from 0 to 1.
 * startOnTimer runs the interval's start and caches the target cast to a timer. VXProgressTo then
 * reads _from from the timer, while VXProgressFromTo keeps the _from given at init. Without a
 * timer, update does nothing for that run.
 */
#include "engine/actions/VXProgressTo.h"

// Vexel
#include "engine/graphics/VXProgressTimer.h"
#include "platform/Log.h"

VXProgressTo* VXProgressTo::actionWithDuration(double duration, float percent) {
    return vxCreate<VXProgressTo>([&](VXProgressTo& a) { return a.initWithDuration(duration, percent); });
}

bool VXProgressTo::initWithDuration(double duration, float percent) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _to = percent;
    return true;
}

VXProgressTo* VXProgressTo::copy() const { return actionWithDuration(_duration, _to); }

void VXProgressTo::startOnTimer(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _timer = dynamic_cast<VXProgressTimer*>(target);
    if (!_timer)
        logLine("%s: target %s is not a progress timer", className(), target ? target->className() : "(null)");
}

void VXProgressTo::startWithTarget(VXObject* target) {
    startOnTimer(target);
    if (!_timer) return;
    _from = _timer->percentage();
    // Example: a timer at 100 heading for 40 runs 0 → 40 rather than 100 → 40.
    if (_from == 100) _from = 0;
}

void VXProgressTo::update(double t) {
    // Example: from 20 to 80 at t = 0.25 sets 20 + 60 × 0.25 = 35.
    if (_timer) _timer->setPercentage(static_cast<float>(_from + (_to - _from) * t));
}

VXProgressFromTo* VXProgressFromTo::actionWithDuration(double duration, float from, float to) {
    return vxCreate<VXProgressFromTo>([&](VXProgressFromTo& a) { return a.initWithDuration(duration, from, to); });
}

bool VXProgressFromTo::initWithDuration(double duration, float from, float to) {
    if (!VXProgressTo::initWithDuration(duration, to)) return false;
    _from = from;
    return true;
}

VXProgressFromTo* VXProgressFromTo::copy() const { return actionWithDuration(_duration, _from, _to); }

VXProgressFromTo* VXProgressFromTo::reverse() const { return actionWithDuration(_duration, _to, _from); }
