#pragma once
// Amplitude actions wrap an effect with an amplitude and drive its strength over time: at
// each update they set the effect's amplitude rate from the progress, then update it.
// VXAccelDeccelAmplitude rises to full strength at half time and falls back, VXAccelAmplitude
// rises, VXDeccelAmplitude falls; the rate is the exponent of the curve. Main thread only.

// Vexel
#include "engine/runtime/VXAction.h"

class VXAmplitudeAction : public VXActionInterval {
    VX_CLASS(VXAmplitudeAction)

public:
    /// action: the effect, retained; it must have an amplitude rate (else its update throws
    /// VXException "IntervalAction (Amplitude)").
    bool initWithAction(VXActionInterval* action, double duration);

    /// Starts this action, then the wrapped one on the same target.
    void startWithTarget(VXObject* target) override;
    /// Sets the wrapped action's amplitude rate to factor(t), then updates it with t.
    void update(double t) override;

    float rate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

protected:
    VXAmplitudeAction() = default;

    /// The strength at progress t.
    virtual float factor(double t) const;

    float _rate = 1.0f;
    Ref<VXActionInterval> _other;
};

/// The constructors, copy and reverse shared by the amplitude classes A.
template <class A>
class VXAmplitudeOf : public VXAmplitudeAction {
public:
    static A* actionWithAction(VXActionInterval* action, double duration) {
        return vxCreate<A>([&](A& a) { return a.initWithAction(action, duration); });
    }
    /// The wrapped action is copied too, so the copy runs the same effect; same rate.
    VXActionInterval* copy() const override {
        A* a = actionWithAction(_other ? _other->copy() : nullptr, _duration);
        if (a) a->setRate(_rate);
        return a;
    }
    /// Around the wrapped action's reverse, same duration, rate 1.
    VXActionInterval* reverse() const override {
        return _other ? actionWithAction(_other->reverse(), _duration) : nullptr;
    }

protected:
    VXAmplitudeOf() = default;
};

class VXAccelDeccelAmplitude : public VXAmplitudeOf<VXAccelDeccelAmplitude> {
    VX_CLASS(VXAccelDeccelAmplitude)

protected:
    VXAccelDeccelAmplitude() = default;
    /// (2t folded back above 1) ^ rate.
    float factor(double t) const override;
};

class VXAccelAmplitude : public VXAmplitudeOf<VXAccelAmplitude> {
    VX_CLASS(VXAccelAmplitude)

protected:
    VXAccelAmplitude() = default;
    /// t ^ rate.
    float factor(double t) const override;
};

class VXDeccelAmplitude : public VXAmplitudeOf<VXDeccelAmplitude> {
    VX_CLASS(VXDeccelAmplitude)

protected:
    VXDeccelAmplitude() = default;
    /// (1 − t) ^ rate.
    float factor(double t) const override;
};
