#pragma once
// Eases that swing like a spring around their start (in), their end (out) or both
// (in-out), with a period (0.3 unless given). Each answers exactly 0 at t = 0 and 1 at t = 1.
//
// A period of 0 (the curves divide by it) becomes, at first use, 0.3 for the in and out
// forms and 0.45 for the in-out form, and stays so.

// Vexel
#include "engine/actions/ease/VXActionEase.h"

/// Keeps t unchanged itself; holds the period for its subclasses. No reverse.
class VXEaseElastic : public VXEaseOf<VXEaseElastic> {
    VX_CLASS(VXEaseElastic)

public:
    /// Period 0.3.
    bool initWithAction(VXActionInterval* action);
    bool initWithAction(VXActionInterval* action, float period);

    VXActionEase* reverse() const override { return nullptr; }

    float period() const { return _period; }
    void setPeriod(float period) { _period = period; }

protected:
    VXEaseElastic() = default;
    void takeParameters(const VXActionEase& from) override;
    /// The period, after replacing a 0 by fallback.
    float usablePeriod(float fallback);

    float _period = 0.3f;
};

/// Reverse: VXEaseElasticOut of the same period.
class VXEaseElasticIn : public VXEaseOf<VXEaseElasticIn, VXEaseElastic> {
    VX_CLASS(VXEaseElasticIn)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseElasticIn() = default;
    double easeTime(double t) override;
};

/// Reverse: VXEaseElasticIn of the same period.
class VXEaseElasticOut : public VXEaseOf<VXEaseElasticOut, VXEaseElastic> {
    VX_CLASS(VXEaseElasticOut)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseElasticOut() = default;
    double easeTime(double t) override;
};

class VXEaseElasticInOut : public VXEaseOf<VXEaseElasticInOut, VXEaseElastic> {
    VX_CLASS(VXEaseElasticInOut)

protected:
    VXEaseElasticInOut() = default;
    double easeTime(double t) override;
};
