#pragma once
// Eases by a power of t: VXEaseIn (t^rate), VXEaseOut (t^(1/rate)) and VXEaseInOut (the
// power in at the start and out at the end). VXEaseRateAction itself keeps t unchanged.
//
// A rate of 0 becomes 1: the reverse (and the ease-out curve) divide by the rate.

// Vexel
#include "engine/actions/ease/VXActionEase.h"

class VXEaseRateAction : public VXActionEase {
    VX_CLASS(VXEaseRateAction)

public:
    static VXEaseRateAction* actionWithAction(VXActionInterval* action, float rate);
    bool initWithAction(VXActionInterval* action, float rate);

    VXActionEase* copy() const override;
    /// The same class around the reversed inner action, with rate 1 / rate.
    VXActionEase* reverse() const override;

    float rate() const { return _rate; }
    /// 0 becomes 1.
    void setRate(float rate) { _rate = rate == 0 ? 1 : rate; }

protected:
    VXEaseRateAction() = default;

    void takeParameters(const VXActionEase& from) override;
    /// ease with rate 1 / rate (nullptr passes through).
    static VXActionEase* withReciprocalRate(VXEaseRateAction* ease);

    float _rate = 1;
};

class VXEaseIn : public VXEaseOf<VXEaseIn, VXEaseRateAction> {
    VX_CLASS(VXEaseIn)

public:
    /// Rate 1 / rate.
    VXActionEase* reverse() const override;

protected:
    VXEaseIn() = default;
    double easeTime(double t) override;
};

class VXEaseOut : public VXEaseOf<VXEaseOut, VXEaseRateAction> {
    VX_CLASS(VXEaseOut)

public:
    /// Rate 1 / rate.
    VXActionEase* reverse() const override;

protected:
    VXEaseOut() = default;
    double easeTime(double t) override;
};

/// Its reverse keeps the rate: the curve is symmetric.
class VXEaseInOut : public VXEaseOf<VXEaseInOut, VXEaseRateAction> {
    VX_CLASS(VXEaseInOut)

protected:
    VXEaseInOut() = default;
    double easeTime(double t) override;
};
