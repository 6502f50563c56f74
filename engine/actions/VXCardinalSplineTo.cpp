/*
 * Moves a node along a cardinal spline. For each t it picks a segment and the fraction u into it,
 * blends four neighbouring control points with cardinalSplineAt, and hands the result to a
 * vxStackedMotion. startWithTarget must run before update, because it sets _deltaT and primes the
 * motion. The By form reuses this update and only re-begins the motion at the node's position.
 */
#include "engine/actions/VXCardinalSplineTo.h"

// STD
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The cardinal spline through p1 (u = 0) and p2 (u = 1), its tangents taken from p0 and p3.
CGPoint cardinalSplineAt(CGPoint p0, CGPoint p1, CGPoint p2, CGPoint p3, double tension, double u) {
    // s scales the tangents: tension 0.5 gives s = 0.25 and tension 1 gives s = 0. At u = 0 the
    // weights are 0, 1, 0, 0, and at u = 1 they are 0, 0, 1, 0, so each segment runs from p1 to
    // p2.
    const double s = (1 - tension) / 2;
    const double u2 = u * u;
    const double u3 = u2 * u;
    const double b1 = s * (-u3 + 2 * u2 - u);
    const double b2 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
    const double b3 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
    const double b4 = s * (u3 - u2);
    return {b1 * p0.x + b2 * p1.x + b3 * p2.x + b4 * p3.x, b1 * p0.y + b2 * p1.y + b3 * p2.y + b4 * p3.y};
}

}  // namespace

VXCardinalSplineTo* VXCardinalSplineTo::actionWithDuration(double duration, VXPointArray* points, double tension) {
    return make<VXCardinalSplineTo>(duration, points, tension);
}

bool VXCardinalSplineTo::initWithDuration(double duration, VXPointArray* points, double tension) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _points = points;
    _tension = tension;
    return true;
}

// Subclasses override this so that copy and reverse build an action of the caller's own class.
VXCardinalSplineTo* VXCardinalSplineTo::sameKind(double duration, VXPointArray* points, double tension) const {
    return make<VXCardinalSplineTo>(duration, points, tension);
}

VXCardinalSplineTo* VXCardinalSplineTo::copy() const { return sameKind(_duration, _points, _tension); }

VXCardinalSplineTo* VXCardinalSplineTo::reverse() const {
    return sameKind(_duration, _points ? _points->reverse() : nullptr, _tension);
}

void VXCardinalSplineTo::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    const uint64_t count = _points ? _points->count() : 0;
    // A single point would make the one segment infinitely short: let it span the whole time.
    _deltaT = count > 1 ? 1.0 / static_cast<double>(count - 1) : 1.0;
    _motion = {CGPointZero, vxTargetNode(target)->position()};
}

void VXCardinalSplineTo::update(double t) {
    if (!_points || _points->count() == 0) return;
    int64_t p;
    double u;
    // t = 1 is pinned to u = 1 rather than left to floor(t / _deltaT), so the last call puts the
    // node exactly on the point read at index p + 1.
    if (t == 1) {
        p = static_cast<int64_t>(_points->count()) - 1;
        u = 1;
    } else {
        // Example: 5 points give _deltaT = 0.25, and t = 0.6 gives p = 2 and u = 0.4, blending
        // points 1 to 4 on the segment from point 2 to point 3.
        p = static_cast<int64_t>(std::floor(t / _deltaT));
        u = (t - _deltaT * static_cast<double>(p)) / _deltaT;
    }
    const CGPoint position =
        cardinalSplineAt(_points->getControlPointAtIndex(p - 1), _points->getControlPointAtIndex(p),
                         _points->getControlPointAtIndex(p + 1), _points->getControlPointAtIndex(p + 2), _tension, u);
    _motion.apply(vxTargetNode(_target), position);
}

VXCardinalSplineBy* VXCardinalSplineBy::actionWithDuration(double duration, VXPointArray* points, double tension) {
    return make<VXCardinalSplineBy>(duration, points, tension);
}

VXCardinalSplineTo* VXCardinalSplineBy::sameKind(double duration, VXPointArray* points, double tension) const {
    return make<VXCardinalSplineBy>(duration, points, tension);
}

VXCardinalSplineTo* VXCardinalSplineBy::reverse() const {
    // Copying leaves the forward action's shared array untouched, and a null array yields an empty
    // one. Example: (0,0),(10,0),(10,10) becomes (0,0),(0,−10),(−10,−10).
    VXPointArray* path = _points ? _points->copy() : VXPointArray::arrayWithCapacity(0);
    std::vector<CGPoint> points = path->controlPoints();
    // The forward path backwards, as offsets from where the forward action ended (its last point):
    // the reverse starts where the node is and ends on the forward path's first point, wherever
    // that point lies.
    std::reverse(points.begin(), points.end());
    const CGPoint end = points.empty() ? CGPointZero : points.front();
    for (CGPoint& p : points) p = {p.x - end.x, p.y - end.y};
    path->setControlPoints(std::move(points));
    return sameKind(_duration, path, _tension);
}

void VXCardinalSplineBy::startWithTarget(VXObject* target) {
    VXCardinalSplineTo::startWithTarget(target);
    _motion.begin(vxTargetNode(target)->position());
}
