/*
 * Builds parallel actions. Lists fold pairwise into nested spawns, and each pair pads the shorter
 * child with a trailing delay so both children match the spawn's duration. Start, stop and update
 * go to the first child, then the second, with the same target and the same t.
 */
#include "engine/actions/VXSpawn.h"

// STD
#include <algorithm>

// Vexel
#include "engine/actions/VXActionList.h"
#include "engine/actions/VXDelayTime.h"
#include "engine/actions/VXSequence.h"

VXFiniteTimeAction* VXSpawn::actions(std::initializer_list<VXFiniteTimeAction*> actions) {
    return vxFoldActions<VXSpawn>(actions.begin(), actions.end());
}

VXFiniteTimeAction* VXSpawn::actionWithArray(const std::vector<VXFiniteTimeAction*>& actions) {
    return vxFoldActionArray<VXSpawn>(actions, "VXSpawn");
}

VXSpawn* VXSpawn::actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    return vxCreate<VXSpawn>([&](VXSpawn& s) { return s.initOne(one, two); });
}

bool VXSpawn::initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    // A null child fails init. The duration is set before the children are stored.
    if (!one || !two) return false;
    const double d1 = one->duration();
    const double d2 = two->duration();
    if (!initWithDuration(std::max(d1, d2))) return false;
    _one = one;
    _two = two;
    // Durations 2 and 3 give a spawn of 3, and the 2-second child becomes a sequence of itself
    // followed by a 1-second delay.
    if (d1 > d2) {
        _two = VXSequence::actionOne(two, VXDelayTime::actionWithDuration(d1 - d2));
    } else if (d1 < d2) {
        _one = VXSequence::actionOne(one, VXDelayTime::actionWithDuration(d2 - d1));
    }
    return true;
}

// Copies the already padded children, whose durations now match, so no further delay is added.
VXSpawn* VXSpawn::copy() const { return actionOne(_one->copy(), _two->copy()); }

VXSpawn* VXSpawn::reverse() const {
    VXFiniteTimeAction* one = _one->reverse();
    VXFiniteTimeAction* two = _two->reverse();
    return one && two ? actionOne(one, two) : nullptr;
}

void VXSpawn::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void VXSpawn::stop() {
    _one->stop();
    _two->stop();
    VXActionInterval::stop();
}

void VXSpawn::update(double t) {
    _one->update(t);
    _two->update(t);
}
