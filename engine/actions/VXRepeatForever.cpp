/*
 * Wraps an interval action and restarts it each time it reports done, so the wrapper itself never
 * finishes. step passes the frame time on to the inner action. When a cycle completes, the time
 * past its end is measured before the restart and then fed to the new cycle.
 */
#include "engine/actions/VXRepeatForever.h"

VXRepeatForever* VXRepeatForever::actionWithAction(VXActionInterval* action) {
    return vxCreate<VXRepeatForever>([&](VXRepeatForever& r) { return r.initWithAction(action); });
}

bool VXRepeatForever::initWithAction(VXActionInterval* action) {
    if (!action || !init()) return false;
    _innerAction = action;
    return true;
}

VXRepeatForever* VXRepeatForever::copy() const { return actionWithAction(_innerAction->copy()); }

VXRepeatForever* VXRepeatForever::reverse() const {
    VXActionInterval* inner = _innerAction->reverse();
    return inner ? actionWithAction(inner) : nullptr;
}

void VXRepeatForever::startWithTarget(VXObject* target) {
    VXAction::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void VXRepeatForever::step(double dt) {
    _innerAction->step(dt);
    if (_innerAction->isDone()) {
        // Example: a 1 s cycle that has reached 1.25 s elapsed leaves an overshoot of 0.25 s for
        // the next cycle.
        const double overshoot = _innerAction->elapsed() - _innerAction->duration();
        _innerAction->startWithTarget(_target);
        // The restart's first step only starts the clock; the second carries the overshoot.
        _innerAction->step(0);
        _innerAction->step(overshoot);
    }
}

bool VXRepeatForever::isDone() const { return false; }
