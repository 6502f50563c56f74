#pragma once
// Cardinal splines of tension 0.5, the Catmull-Rom curve: through positions
// (VXCatmullRomTo) or through offsets from the start (VXCatmullRomBy).

// Vexel
#include "engine/actions/VXCardinalSplineTo.h"

/// What both Catmull-Rom classes add to their cardinal-spline base: the fixed tension.
template <class Self, class Base>
class VXCatmullRomOf : public Base {
public:
    static constexpr double kTension = 0.5;

    static Self* actionWithDuration(double duration, VXPointArray* points) {
        return Base::template make<Self>(duration, points, kTension);
    }
    bool initWithDuration(double duration, VXPointArray* points) {
        return Base::initWithDuration(duration, points, kTension);
    }

protected:
    VXCatmullRomOf() = default;
    using Base::initWithDuration;
    VXCardinalSplineTo* sameKind(double duration, VXPointArray* points, double tension) const override {
        return Base::template make<Self>(duration, points, tension);
    }
};

class VXCatmullRomTo : public VXCatmullRomOf<VXCatmullRomTo, VXCardinalSplineTo> {
    VX_CLASS(VXCatmullRomTo)

protected:
    VXCatmullRomTo() = default;
};

class VXCatmullRomBy : public VXCatmullRomOf<VXCatmullRomBy, VXCardinalSplineBy> {
    VX_CLASS(VXCatmullRomBy)

protected:
    VXCatmullRomBy() = default;
};
