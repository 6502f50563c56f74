/*
 * Spreads the progress t over _times runs of the inner action, each run taking one share of t
 * (inner duration / total duration). startWithTarget resets the run count and sets _nextDt to the
 * end of the first run. While t stays below _nextDt, update maps t into the current run. Once t
 * passes _nextDt, it finishes each crossed run with update(1) and stop, restarts the next run, and
 * moves _nextDt on by one share.
 */
#include "engine/actions/VXRepeat.h"

// STD
#include <cmath>

VXRepeat* VXRepeat::actionWithAction(VXFiniteTimeAction* action, uint64_t times) {
    return vxCreate<VXRepeat>([&](VXRepeat& r) { return r.initWithAction(action, times); });
}

bool VXRepeat::initWithAction(VXFiniteTimeAction* action, uint64_t times) {
    // The duration is the inner duration times the count, so a count of 0 gives a duration of 0.
    if (!action || !initWithDuration(action->duration() * static_cast<double>(times))) return false;
    _times = times;
    _innerAction = action;
    _isActionInstant = dynamic_cast<VXActionInstant*>(action) != nullptr;
    _total = 0;
    return true;
}

VXRepeat* VXRepeat::copy() const { return actionWithAction(_innerAction->copy(), _times); }

VXRepeat* VXRepeat::reverse() const {
    VXFiniteTimeAction* inner = _innerAction->reverse();
    return inner ? actionWithAction(inner, _times) : nullptr;
}

void VXRepeat::startWithTarget(VXObject* target) {
    _total = 0;
    _nextDt = _innerAction->duration() / _duration;
    VXActionInterval::startWithTarget(target);
    if (_times > 0) _innerAction->startWithTarget(target);
}

void VXRepeat::stop() {
    if (_times > 0) _innerAction->stop();
    VXActionInterval::stop();
}

void VXRepeat::update(double t) {
    if (_times == 0) return;
    const double share = _innerAction->duration() / _duration;  // one run's part of the progress
    if (t < _nextDt) {
        // The fractional part of t × times is the progress inside the current run: with 4 runs and
        // t = 0.3, runs is 1.2 and the inner action gets 0.2.
        const float runs = static_cast<float>(t * static_cast<double>(_times));
        _innerAction->update(std::fmod(runs, 1.0f));
        return;
    }
    // The last run is not restarted: a rounded _nextDt just below 1 must not add a run.
    bool lastRunFinished = false;
    while (t > _nextDt && _total < _times) {
        _innerAction->update(1);
        ++_total;
        _innerAction->stop();
        if (_total < _times) {
            _innerAction->startWithTarget(_target);
        } else {
            lastRunFinished = true;
        }
        _nextDt += share;
    }
    // At t ≥ 1, a run the loop did not close is counted, so isDone becomes true at the end.
    if (t >= 1 && _total < _times) ++_total;
    if (_isActionInstant) return;
    if (_total == _times) {
        if (!lastRunFinished) {
            _innerAction->update(1);
            _innerAction->stop();
        }
    } else {
        // The progress into the run that has just begun, in the inner action's own 0..1.
        _innerAction->update((t - (_nextDt - share)) / share);
    }
}

bool VXRepeat::isDone() const { return _total == _times; }
