#pragma once
// Eases along a quarter (in, out) or half (in-out) cosine wave.

// Vexel
#include "engine/actions/ease/VXActionEase.h"

/// Reverse: VXEaseSineOut.
class VXEaseSineIn : public VXEaseOf<VXEaseSineIn> {
    VX_CLASS(VXEaseSineIn)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseSineIn() = default;
    double easeTime(double t) override;
};

/// Reverse: VXEaseSineIn.
class VXEaseSineOut : public VXEaseOf<VXEaseSineOut> {
    VX_CLASS(VXEaseSineOut)

public:
    VXActionEase* reverse() const override;

protected:
    VXEaseSineOut() = default;
    double easeTime(double t) override;
};

class VXEaseSineInOut : public VXEaseOf<VXEaseSineInOut> {
    VX_CLASS(VXEaseSineInOut)

protected:
    VXEaseSineInOut() = default;
    double easeTime(double t) override;
};
