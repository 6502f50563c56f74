/*
 * Runs an inner action on a stored target instead of the one it is started on. Its duration is the
 * inner action's, and update passes t through unchanged.
 */
#include "engine/actions/VXTargetedAction.h"

VXTargetedAction* VXTargetedAction::actionWithTarget(VXObject* target, VXFiniteTimeAction* action) {
    return vxCreate<VXTargetedAction>([&](VXTargetedAction& a) { return a.initWithTarget(target, action); });
}

bool VXTargetedAction::initWithTarget(VXObject* target, VXFiniteTimeAction* action) {
    if (!action || !initWithDuration(action->duration())) return false;
    _forcedTarget = target;
    _action = action;
    return true;
}

VXTargetedAction* VXTargetedAction::copy() const { return actionWithTarget(_forcedTarget, _action->copy()); }

void VXTargetedAction::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    // The base start still records the given target, so this wrapper's own target and timing
    // follow its runner while the inner action drives the forced target.
    _action->startWithTarget(_forcedTarget);
}

void VXTargetedAction::stop() { _action->stop(); }

void VXTargetedAction::update(double t) { _action->update(t); }
