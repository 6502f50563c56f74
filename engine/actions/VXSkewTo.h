#pragma once
// Skews a node to angles (VXSkewTo) or by angles (VXSkewBy), in degrees, the short way round.

// Vexel
#include "engine/runtime/VXAction.h"

class VXSkewTo : public VXActionInterval {
    VX_CLASS(VXSkewTo)

public:
    /// skewX, skewY: end angles in degrees.
    static VXSkewTo* actionWithDuration(double duration, float skewX, float skewY);
    bool initWithDuration(double duration, float skewX, float skewY);

    VXSkewTo* copy() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXSkewTo() = default;
    using VXActionInterval::initWithDuration;

    float _skewX = 0, _skewY = 0;  // the relative amounts of the skew-by form
    float _startSkewX = 0, _startSkewY = 0;
    float _endSkewX = 0, _endSkewY = 0;
    float _deltaX = 0, _deltaY = 0;
};

class VXSkewBy : public VXSkewTo {
    VX_CLASS(VXSkewBy)

public:
    /// skewX, skewY: amounts in degrees.
    static VXSkewBy* actionWithDuration(double duration, float skewX, float skewY);
    bool initWithDuration(double duration, float skewX, float skewY);

    VXSkewBy* copy() const override;
    /// The amounts negated.
    VXSkewBy* reverse() const override;
    void startWithTarget(VXObject* target) override;

protected:
    VXSkewBy() = default;
};
