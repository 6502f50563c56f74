/*
 * Gives the base behaviour of the action hierarchy: a plain action does nothing and is done at
 * once, an interval turns the step time it adds up into a clamped progress for update, and an
 * instant calls update(1) on every step. startWithTarget resets an interval's clock, so a
 * restarted interval begins again at t = 0.
 */
#include "engine/runtime/VXAction.h"

// STD
#include <algorithm>
#include <cstdio>

// Vexel
#include "engine/base/VXException.h"

VXAction* VXAction::action() { return vxCreate<VXAction>(); }

bool VXAction::init() {
    _originalTarget = _target = nullptr;
    _tag = -1;
    return true;
}

std::string VXAction::description() const {
    char text[160];
    std::snprintf(text, sizeof text, "<%s = %p | Tag = %ld>", className(), static_cast<const void*>(this),
                  static_cast<long>(_tag));
    return text;
}

VXAction* VXAction::copy() const {
    // Made by action(), so a subclass that does not override copy gets a plain VXAction back.
    VXAction* copy = action();
    copy->setTag(_tag);
    return copy;
}

VXAction* VXAction::reverse() const { return nullptr; }

void VXAction::startWithTarget(VXObject* target) { _originalTarget = _target = target; }

void VXAction::stop() { _target = nullptr; }

bool VXAction::isDone() const { return true; }

void VXAction::step(double) {}

void VXAction::update(double) {}

VXFiniteTimeAction* VXFiniteTimeAction::copy() const {
    VXFiniteTimeAction* copy = vxCreate<VXFiniteTimeAction>();
    copy->setDuration(_duration);
    return copy;
}

VXFiniteTimeAction* VXFiniteTimeAction::reverse() const { return nullptr; }

VXActionInterval* VXActionInterval::actionWithDuration(double duration) {
    return vxCreate<VXActionInterval>([&](VXActionInterval& a) { return a.initWithDuration(duration); });
}

bool VXActionInterval::initWithDuration(double duration) {
    if (!VXFiniteTimeAction::init()) return false;
    // A zero duration is raised so that elapsed / duration in step stays finite; a negative
    // duration is kept as given.
    _duration = duration == 0 ? kVXActionMinDuration : duration;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

bool VXActionInterval::init() { return false; }

VXActionInterval* VXActionInterval::copy() const { return actionWithDuration(_duration); }

VXActionInterval* VXActionInterval::reverse() const { return nullptr; }

void VXActionInterval::startWithTarget(VXObject* target) {
    VXFiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

// Example with duration 2 and steps of 0.5: the first step keeps elapsed at 0 and updates with t =
// 0; the later steps give 0.25, 0.5 and 0.75; the fifth brings elapsed to 2 and t to 1, and isDone
// then answers true.
void VXActionInterval::step(double dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // The max also guards a duration set to 0 or below through setDuration; the clamp holds an
    // overshoot such as elapsed 2.1 of 2 at t = 1.
    const double t = _elapsed / std::max(_duration, kVXActionMinDuration);
    update(std::max(0.0, std::min(1.0, t)));
}

// Compares the raw elapsed time, so a first step never finishes an interval whose duration is
// above 0.
bool VXActionInterval::isDone() const { return _elapsed >= _duration; }

void VXActionInterval::setAmplitudeRate(float) {
    throw VXException("IntervalAction (Amplitude)", "Abstract class needs implementation");
}

float VXActionInterval::getAmplitudeRate() const {
    throw VXException("IntervalAction (Amplitude)", "Abstract class needs implementation");
}

bool VXActionInstant::init() {
    if (!VXFiniteTimeAction::init()) return false;
    _duration = 0;
    return true;
}

VXActionInstant* VXActionInstant::copy() const { return vxCreate<VXActionInstant>(); }

VXActionInstant* VXActionInstant::reverse() const { return copy(); }

bool VXActionInstant::isDone() const { return true; }

// dt is ignored; isDone is always true, so the manager stops and removes an instant after this
// single update.
void VXActionInstant::step(double) { update(1); }
