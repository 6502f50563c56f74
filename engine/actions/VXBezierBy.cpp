/*
 * Moves a node along a cubic curve whose first control point is its start position. update
 * evaluates each coordinate at t and hands the offset to the stacked motion, which applies it
 * relative to the start. VXBezierTo keeps the absolute points and turns them into offsets from the
 * node's position at each start.
 */
#include "engine/actions/VXBezierBy.h"

namespace {

// One coordinate of the curve with control point 0 at the origin, in single precision
// as the engine always computed it.
float bezierAt(float c1, float c2, float end, float t) {
    const float u = 1 - t;
    // The start term is dropped because control point 0 is the origin. At t = 0.5 the weights are
    // 0.375, 0.375 and 0.125, so c1 4, c2 4 and end 8 give 1.5 + 1.5 + 1 = 4.
    return 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * end;
}

CGPoint minus(CGPoint a, CGPoint b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

VXBezierBy* VXBezierBy::actionWithDuration(double duration, _vxBezierConfig bezier) {
    return vxCreate<VXBezierBy>([&](VXBezierBy& a) { return a.initWithDuration(duration, bezier); });
}

bool VXBezierBy::initWithDuration(double duration, _vxBezierConfig bezier) {
    if (!VXActionInterval::initWithDuration(duration)) return false;
    _config = bezier;
    return true;
}

VXBezierBy* VXBezierBy::copy() const { return actionWithDuration(_duration, _config); }

VXBezierBy* VXBezierBy::reverse() const {
    const CGPoint end = _config.endPosition;
    // The reversed curve starts at the old end, so every point moves by −end and the two controls
    // swap order.
    return actionWithDuration(_duration, {{-end.x, -end.y}, minus(_config.controlPoint_2, end),
                                          minus(_config.controlPoint_1, end)});
}

void VXBezierBy::startWithTarget(VXObject* target) {
    VXActionInterval::startWithTarget(target);
    _motion.begin(vxTargetNode(target)->position());
}

void VXBezierBy::update(double t) {
    const float tf = static_cast<float>(t);
    const float x = bezierAt(static_cast<float>(_config.controlPoint_1.x), static_cast<float>(_config.controlPoint_2.x),
                             static_cast<float>(_config.endPosition.x), tf);
    const float y = bezierAt(static_cast<float>(_config.controlPoint_1.y), static_cast<float>(_config.controlPoint_2.y),
                             static_cast<float>(_config.endPosition.y), tf);
    _motion.apply(vxTargetNode(_target), {x, y});
}

VXBezierTo* VXBezierTo::actionWithDuration(double duration, _vxBezierConfig bezier) {
    return vxCreate<VXBezierTo>([&](VXBezierTo& a) { return a.initWithDuration(duration, bezier); });
}

bool VXBezierTo::initWithDuration(double duration, _vxBezierConfig bezier) {
    if (!VXBezierBy::initWithDuration(duration, bezier)) return false;
    _toConfig = bezier;
    return true;
}

VXBezierTo* VXBezierTo::copy() const { return actionWithDuration(_duration, _toConfig); }

void VXBezierTo::startWithTarget(VXObject* target) {
    VXBezierBy::startWithTarget(target);
    const CGPoint start = _motion.start;
    // This runs after the base start, so _motion.start already holds the node's current position.
    _config = {minus(_toConfig.endPosition, start), minus(_toConfig.controlPoint_1, start),
               minus(_toConfig.controlPoint_2, start)};
}
