#include "audio/SVPropertyModifier.h"

bool SVPropertyModifier::init(VXObject* target, int interpolationType, float startVal, float endVal) {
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
