/*
 * Tweens a named float property. startWithTarget resolves a setter for the key and caches the
 * span, and update writes the interpolated value through that setter.
 */
#include "engine/actions/VXActionTween.h"

// Vexel
#include "platform/Log.h"

VXActionTween* VXActionTween::actionWithDuration(double duration, const std::string& key, float from, float to) {
    return vxCreate<VXActionTween>([&](VXActionTween& a) { return a.initWithDuration(duration, key, from, to); });
}

bool VXActionTween::initWithDuration(double duration, const std::string& key, float from, float to) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _key = key;
    _from = from;
    _to = to;
    return true;
}

VXActionTween* VXActionTween::copy() const { return actionWithDuration(_duration, _key, _from, _to); }

VXActionTween* VXActionTween::reverse() const { return actionWithDuration(_duration, _key, _to, _from); }

void VXActionTween::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    // The span is recomputed at every start from the current _from and _to.
    _delta = _to - _from;
    _setter = vxFloatPropertySetter(target, _key);
    // A repeated tween restarts every round: one line is enough.
    if (!_setter && !_reportedUnknownKey) {
        logLine("VXActionTween: %s has no float property '%s'", target ? target->className() : "(null)",
                _key.c_str());
        _reportedUnknownKey = true;
    }
}

void VXActionTween::update(double t) {
    // With from 2 and to 10, the delta is 8, so t = 0 gives 10 − 8 = 2 and t = 1 gives 10. Without
    // a setter the step writes nothing.
    if (_setter) _setter(_target, static_cast<float>(_to - _delta * (1 - t)));
}
