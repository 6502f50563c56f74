#pragma once
// Moves a node along a cubic Bezier curve that starts at its position: by offsets
// (VXBezierBy) or through positions in the parent's space (VXBezierTo). Motions stack.

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/actions/vxActionTargets.h"

/// The curve's end and two control points; control point 0 is the start.
struct _vxBezierConfig {
    CGPoint endPosition;
    CGPoint controlPoint_1;
    CGPoint controlPoint_2;
    bool operator==(const _vxBezierConfig&) const = default;
};
using vxBezierConfig = _vxBezierConfig;

class VXBezierBy : public VXActionInterval {
    VX_CLASS(VXBezierBy)

public:
    /// bezier: offsets from the start position.
    static VXBezierBy* actionWithDuration(double duration, _vxBezierConfig bezier);
    bool initWithDuration(double duration, _vxBezierConfig bezier);

    VXBezierBy* copy() const override;
    /// The same curve run back: end −end, controls swapped and moved by −end.
    VXBezierBy* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXBezierBy() = default;
    using VXActionInterval::initWithDuration;

    _vxBezierConfig _config;
    vxStackedMotion _motion;  // _startPosition and _previousPosition
};

class VXBezierTo : public VXBezierBy {
    VX_CLASS(VXBezierTo)

public:
    /// bezier: positions in the parent's space.
    static VXBezierTo* actionWithDuration(double duration, _vxBezierConfig bezier);
    bool initWithDuration(double duration, _vxBezierConfig bezier);

    VXBezierTo* copy() const override;
    /// None: reversed offsets taken as positions would send the node somewhere unrelated.
    VXBezierBy* reverse() const override { return nullptr; }
    /// The offsets become the positions − the start position at each start.
    void startWithTarget(VXObject* target) override;

protected:
    VXBezierTo() = default;

private:
    _vxBezierConfig _toConfig;
};
