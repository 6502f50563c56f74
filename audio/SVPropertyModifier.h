#pragma once
// Drives one audio property of one target along an interpolation curve: modify(t) sets
// the property for progress t, and at t ≥ 1 sets the end value and, when asked, stops
// the target. Subclasses name the property (SVPropertyModifiers.h).

// Sonavel
#include "audio/SVFloatInterpolator.h"

/// A class, as the test of whether an object is of it (or of a subclass).
using SVObjectClass = bool (*)(const VXObject* object);
template <class T>
bool svIsKindOfClass(const VXObject* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}

class SVPropertyModifier : public VXObject {
    VX_CLASS(SVPropertyModifier)

public:
    /// target is retained; one not of _allowableType() is refused (false, logged).
    bool init(VXObject* target, int interpolationType, float startVal, float endVal);

    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float startValue);
    float endValue() const { return endValue_; }
    void setEndValue(float endValue);
    int interpolationType() const { return interpolator->interpolationType(); }
    void setInterpolationType(int type) { interpolator->setInterpolationType(type); }
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }
    VXObject* target() const { return target_; }

    /// The property's current value.
    virtual float _getTargetProperty() const { return 0; }
    virtual void _setTargetProperty(float value) {}
    virtual void _stopTarget() {}
    /// The class of target the modifier drives: any object here.
    virtual SVObjectClass _allowableType() const { return &svIsKindOfClass<VXObject>; }

protected:
    SVPropertyModifier() = default;

private:
    Ref<SVFloatInterpolator> interpolator;
    float startValue_ = 0;
    float endValue_ = 0;
    Ref<VXObject> target_;
    bool stopTargetWhenComplete_ = false;
};
