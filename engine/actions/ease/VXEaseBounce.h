#pragma once
// Eases that bounce like a dropped ball: out lands with three shrinking bounces, in
// bounces away from the start, in-out does both. Each answers exactly 0 at t = 0 and 1 at t = 1.

// Vexel
#include "engine/actions/ease/VXActionEase.h"

/// Keeps t unchanged itself; offers the bounce curve to its subclasses.
class VXEaseBounce : public VXEaseOf<VXEaseBounce> {
    VX_CLASS(VXEaseBounce)

public:
    /// The landing curve: 0 at 0, 1 at 1, touching 1 at t = 1/2.75, 2/2.75 and 2.5/2.75.
    static double bounceTime(double t);

protected:
    VXEaseBounce() = default;
};

/// Reverse: VXEaseBounceOut.
class VXEaseBounceIn : public VXEaseOf<VXEaseBounceIn, VXEaseBounce> {
    VX_CLASS(VXEaseBounceIn)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseBounceIn() = default;
    double easeTime(double t) override;
};

/// Reverse: VXEaseBounceIn.
class VXEaseBounceOut : public VXEaseOf<VXEaseBounceOut, VXEaseBounce> {
    VX_CLASS(VXEaseBounceOut)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseBounceOut() = default;
    double easeTime(double t) override;
};

class VXEaseBounceInOut : public VXEaseOf<VXEaseBounceInOut, VXEaseBounce> {
    VX_CLASS(VXEaseBounceInOut)

protected:
    VXEaseBounceInOut() = default;
    double easeTime(double t) override;
};
