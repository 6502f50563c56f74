/*
 * Checks the target's class, then keeps start and end both here and in its interpolator, which the
 * setters update together.
 */
#include "audio/SVPropertyModifier.h"

// Platform
#include "platform/Log.h"

bool SVPropertyModifier::init(VXObject* target, int interpolationType, float startVal, float endVal) {
    // The modifiers cast their target to the class they drive: another would be driven as
    // what it is not.
    if (!_allowableType()(target)) {
        // A null target fails the dynamic_cast test and is logged as nil.
        logLine("%s: cannot drive the target %s", className(), target ? target->className() : "nil");
        return false;
    }
    target_ = target;
    startValue_ = startVal;
    endValue_ = endVal;
    interpolator = vxNew<SVFloatInterpolator>([&](SVFloatInterpolator& i) { return i.init(interpolationType, startVal, endVal); });
    return true;
}

void SVPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        _setTargetProperty(interpolator->interpolate(t));
        return;
    }
    // At t ≥ 1 the stored end value is set rather than a curve result, and each such call stops
    // the target again when that is asked.
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_) _stopTarget();
}

void SVPropertyModifier::setStartValue(float startValue) {
    startValue_ = startValue;
    interpolator->setStart(startValue);
}

void SVPropertyModifier::setEndValue(float endValue) {
    endValue_ = endValue;
    interpolator->setEnd(endValue);
}
