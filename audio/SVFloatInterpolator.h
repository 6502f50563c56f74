#pragma once
// Maps progress t in [0, 1] onto a value between start and end along a curve.

// Vexel
#include "engine/base/VXObject.h"

class SVFloatInterpolator : public VXObject {
    VX_CLASS(SVFloatInterpolator)

public:
    enum InterpolationType { kIT_Linear = 0, kIT_SCurve = 1, kIT_Exponential = 2 };

    bool init(int type, float startVal, float endVal);

    /// end for t ≥ 1; 0 for an unknown type.
    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float start) { start_ = start; }
    float end() const { return end_; }
    void setEnd(float end) { end_ = end; }
    /// A spare value, never written: always 0 (interpolate keeps no state).
    float lastValue() const { return lastValue_; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

protected:
    SVFloatInterpolator() = default;

private:
    float start_ = 0;
    float end_ = 0;
    float lastValue_ = 0;
    int interpolationType_ = kIT_Linear;
};
