#pragma once
// Moves a node by a delta (VXMoveBy) or to a position (VXMoveTo) over a duration.
// Motions stack: see vxStackedMotion.

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/actions/vxActionTargets.h"

class VXMoveBy : public VXActionInterval {
    VX_CLASS(VXMoveBy)

public:
    /// position: the delta in points.
    static VXMoveBy* actionWithDuration(double duration, CGPoint position);
    bool initWithDuration(double duration, CGPoint position);

    VXMoveBy* copy() const override;
    /// The delta negated.
    VXMoveBy* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXMoveBy() = default;
    using VXActionInterval::initWithDuration;

    CGPoint _positionDelta;
    vxStackedMotion _motion;  // _startPos and _previousPos
};

class VXMoveTo : public VXMoveBy {
    VX_CLASS(VXMoveTo)

public:
    /// position: the end position in the parent's space.
    static VXMoveTo* actionWithDuration(double duration, CGPoint position);
    bool initWithDuration(double duration, CGPoint position);

    VXMoveTo* copy() const override;
    /// None: a negated delta taken as a position would send the node somewhere unrelated.
    VXMoveBy* reverse() const override { return nullptr; }
    /// The delta becomes the end position − the node's position at each start.
    void startWithTarget(VXObject* target) override;

protected:
    VXMoveTo() = default;

private:
    CGPoint _endPosition;
};
