#pragma once
// Eases by powers of 2: in 2^(10(t − 1)), out 1 − 2^(−10t), and both halves in the in-out
// form. Each answers exactly 0 at t = 0 and 1 at t = 1 (the formulas alone miss by 2^−10).

// Vexel
#include "engine/actions/ease/VXActionEase.h"

/// Reverse: VXEaseExponentialOut.
class VXEaseExponentialIn : public VXEaseOf<VXEaseExponentialIn> {
    VX_CLASS(VXEaseExponentialIn)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseExponentialIn() = default;
    double easeTime(double t) override;
};

/// Reverse: VXEaseExponentialIn.
class VXEaseExponentialOut : public VXEaseOf<VXEaseExponentialOut> {
    VX_CLASS(VXEaseExponentialOut)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseExponentialOut() = default;
    double easeTime(double t) override;
};

class VXEaseExponentialInOut : public VXEaseOf<VXEaseExponentialInOut> {
    VX_CLASS(VXEaseExponentialInOut)

protected:
    VXEaseExponentialInOut() = default;
    double easeTime(double t) override;
};
