/*
 * Wraps a finite action and passes start, stop and progress on to it, feeding it 1 − t so it plays
 * from its end back to its start over its own duration.
 */
#include "engine/actions/VXReverseTime.h"

VXReverseTime* VXReverseTime::actionWithAction(VXFiniteTimeAction* action) {
    return vxCreate<VXReverseTime>([&](VXReverseTime& r) { return r.initWithAction(action); });
}

bool VXReverseTime::initWithAction(VXFiniteTimeAction* action) {
    if (!action || !initWithDuration(action->duration())) return false;
    _other = action;
    return true;
}

VXReverseTime* VXReverseTime::copy() const { return actionWithAction(_other->copy()); }

VXActionInterval* VXReverseTime::reverse() const {
    VXFiniteTimeAction* forwards = _other->copy();
    if (auto* interval = dynamic_cast<VXActionInterval*>(forwards)) return interval;
    // Two reverse-time wrappers give 1 − (1 − t) = t, so the wrapped copy runs forwards.
    return actionWithAction(actionWithAction(forwards));
}

void VXReverseTime::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _other->startWithTarget(target);
}

void VXReverseTime::stop() {
    _other->stop();
    VXActionInterval::stop();
}

void VXReverseTime::update(double t) { _other->update(1 - t); }
