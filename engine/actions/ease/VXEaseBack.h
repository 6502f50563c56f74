#pragma once
// Eases that first pull back (in), overshoot at the end (out), or both (in-out), by the
// overshoot 1.70158 (1.70158 × 1.525 for the in-out form).

// Vexel
#include "engine/actions/ease/VXActionEase.h"

/// Dips below 0 early (lowest near t = 0.42). Reverse: VXEaseBackOut.
class VXEaseBackIn : public VXEaseOf<VXEaseBackIn> {
    VX_CLASS(VXEaseBackIn)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseBackIn() = default;
    double easeTime(double t) override;
};

/// Rises above 1 late. Reverse: VXEaseBackIn.
class VXEaseBackOut : public VXEaseOf<VXEaseBackOut> {
    VX_CLASS(VXEaseBackOut)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseBackOut() = default;
    double easeTime(double t) override;
};

class VXEaseBackInOut : public VXEaseOf<VXEaseBackInOut> {
    VX_CLASS(VXEaseBackInOut)

protected:
    VXEaseBackInOut() = default;
    double easeTime(double t) override;
};
