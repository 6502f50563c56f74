/*
 * Base ease. It holds the inner interval action, forwards start and stop to it, and updates it
 * with easeTime(t). copy and reverse rebuild the same class, with its parameters, through
 * easeAround.
 */
#include "engine/actions/ease/VXActionEase.h"

VXActionEase* VXActionEase::actionWithAction(VXActionInterval* action) {
    return vxCreate<VXActionEase>([&](VXActionEase& e) { return e.initWithAction(action); });
}

bool VXActionEase::initWithAction(VXActionInterval* action) {
    if (!action || !initWithDuration(action->duration())) return false;
    _inner = action;
    return true;
}

VXActionEase* VXActionEase::copy() const { return easeAround<VXActionEase>(_inner->copy()); }

VXActionEase* VXActionEase::reverse() const { return easeAround<VXActionEase>(_inner->reverse()); }

void VXActionEase::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void VXActionEase::stop() {
    _inner->stop();
    VXActionInterval::stop();
}

// Curves such as back and elastic can give values outside 0..1, and those reach the inner action
// unchanged.
void VXActionEase::update(double t) { _inner->update(easeTime(t)); }
