/*
 * Wraps an interval action and forwards start, stop and completion to it. Each step's elapsed time
 * is multiplied by the speed before it reaches the inner action. The wrapper keeps no duration of
 * its own, so isDone comes from the inner action.
 */
#include "engine/actions/VXSpeed.h"

VXSpeed* VXSpeed::actionWithAction(VXActionInterval* action, double speed) {
    return vxCreate<VXSpeed>([&](VXSpeed& s) { return s.initWithAction(action, speed); });
}

bool VXSpeed::initWithAction(VXActionInterval* action, double speed) {
    if (!action || !init()) return false;
    _innerAction = action;
    _speed = speed;
    return true;
}

VXSpeed* VXSpeed::copy() const { return actionWithAction(_innerAction->copy(), _speed); }

VXSpeed* VXSpeed::reverse() const {
    VXActionInterval* inner = _innerAction->reverse();
    return inner ? actionWithAction(inner, _speed) : nullptr;
}

void VXSpeed::startWithTarget(VXObject* target) {
    VXAction::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void VXSpeed::stop() {
    _innerAction->stop();
    VXAction::stop();
}

// With speed 0.5, a 0.1 s frame steps the inner action by 0.05 s.
void VXSpeed::step(double dt) { _innerAction->step(dt * _speed); }

bool VXSpeed::isDone() const { return _innerAction->isDone(); }
