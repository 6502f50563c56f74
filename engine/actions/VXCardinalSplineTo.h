#pragma once
// Move a node along a cardinal spline through control points: through positions in the
// parent's space (VXCardinalSplineTo) or through offsets from where the node stands at
// the start (VXCardinalSplineBy). The tension sets how far the curve swings out past its
// points: the Catmull-Rom actions use 0.5; at 1 each segment blends its ends without tangents.
// Each of the count − 1 segments takes an equal share of the time. Motions stack.
//
// The point array is shared with copies and read at every update. An empty array leaves
// the node alone; a single point places the node on it.

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/actions/VXPointArray.h"
#include "engine/actions/vxActionTargets.h"

class VXCardinalSplineTo : public VXActionInterval {
    VX_CLASS(VXCardinalSplineTo)

public:
    /// points: retained, shared.
    static VXCardinalSplineTo* actionWithDuration(double duration, VXPointArray* points, double tension);
    bool initWithDuration(double duration, VXPointArray* points, double tension);

    /// The same class, duration and tension around the same point array.
    VXCardinalSplineTo* copy() const override;
    /// The same class, duration and tension through the points in reverse order.
    VXCardinalSplineTo* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

    VXPointArray* points() const { return _points; }
    void setPoints(VXPointArray* points) { _points = points; }
    double tension() const { return _tension; }

protected:
    VXCardinalSplineTo() = default;
    using VXActionInterval::initWithDuration;

    /// A new autoreleased action of this very class: how copies and reverses keep the class.
    virtual VXCardinalSplineTo* sameKind(double duration, VXPointArray* points, double tension) const;

    template <class A>
    static A* make(double duration, VXPointArray* points, double tension) {
        return vxCreate<A>([&](A& a) { return a.VXCardinalSplineTo::initWithDuration(duration, points, tension); });
    }

    Ref<VXPointArray> _points;
    double _deltaT = 0;
    double _tension = 0;
    // start: the sum of outside moves (plus, for the By form, the start position);
    // previous: the position this action set last.
    vxStackedMotion _motion;
};

class VXCardinalSplineBy : public VXCardinalSplineTo {
    VX_CLASS(VXCardinalSplineBy)

public:
    /// points: offsets from the node's position at start; retained, shared.
    static VXCardinalSplineBy* actionWithDuration(double duration, VXPointArray* points, double tension);

    /// The same class, duration and tension along a path that retraces this one from its end.
    VXCardinalSplineTo* reverse() const override;
    void startWithTarget(VXObject* target) override;

protected:
    VXCardinalSplineBy() = default;
    VXCardinalSplineTo* sameKind(double duration, VXPointArray* points, double tension) const override;
};
