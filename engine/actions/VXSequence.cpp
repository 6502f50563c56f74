/*
 * Chains two finite actions on one progress t, split at _split, the first action's share of the
 * duration. update maps t into the running action's own 0..1. When t crosses the split, it
 * finishes the action being left, starting it first if it never ran, before it starts the other.
 * _last remembers which action was updated last, so each action is started once per crossing and
 * stop only stops one that ran.
 */
#include "engine/actions/VXSequence.h"

// STD
#include <algorithm>

// Vexel
#include "engine/actions/VXActionList.h"

VXFiniteTimeAction* VXSequence::actions(std::initializer_list<VXFiniteTimeAction*> actions) {
    return vxFoldActions<VXSequence>(actions.begin(), actions.end());
}

VXFiniteTimeAction* VXSequence::actionWithArray(const std::vector<VXFiniteTimeAction*>& actions) {
    return vxFoldActionArray<VXSequence>(actions, "VXSequence");
}

VXSequence* VXSequence::actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    return vxCreate<VXSequence>([&](VXSequence& s) { return s.initOne(one, two); });
}

bool VXSequence::initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two) {
    if (!one || !two || !initWithDuration(one->duration() + two->duration())) return false;
    _actions[0] = one;
    _actions[1] = two;
    return true;
}

VXSequence* VXSequence::copy() const { return actionOne(_actions[0]->copy(), _actions[1]->copy()); }

VXSequence* VXSequence::reverse() const {
    VXFiniteTimeAction* second = _actions[1]->reverse();
    VXFiniteTimeAction* first = _actions[0]->reverse();
    return second && first ? actionOne(second, first) : nullptr;
}

void VXSequence::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    // Example: 1 s followed by 3 s gives _split 0.25; the max with kVXActionMinDuration bounds the
    // divisor from below.
    _split = _actions[0]->duration() / std::max(_duration, kVXActionMinDuration);
    _last = -1;
}

void VXSequence::stop() {
    if (_last != -1) _actions[_last]->stop();
    VXActionInterval::stop();
}

void VXSequence::update(double t) {
    int32_t found;
    double newT;
    if (t < _split) {
        found = 0;
        newT = _split != 0 ? t / _split : 1;
    } else {
        found = 1;
        // Example: with _split 0.25, t = 0.625 gives (0.625 − 0.25) / 0.75 = 0.5 in the second
        // action.
        newT = _split == 1 ? 1 : (t - _split) / (1 - _split);
    }

    if (found == 1) {
        // The first action was never run (it lasts 0, or time runs backwards from 1): run it whole.
        if (_last == -1) _actions[0]->startWithTarget(_target);
        if (_last != 1) {
            _actions[0]->update(1);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Running backwards, as under a reverse-time action.
        _actions[1]->update(0);
        _actions[1]->stop();
    }

    // A finished action that is still the current one is not updated again.
    if (found == _last && _actions[found]->isDone()) return;
    if (found != _last) _actions[found]->startWithTarget(_target);
    _actions[found]->update(newT);
    _last = found;
}
