#pragma once
// Moves a node by a delta (VXJumpBy) or to a position (VXJumpTo) in a number of
// parabolic jumps of a given height; it lands exactly on the end point. Motions stack.

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/actions/vxActionTargets.h"

class VXJumpBy : public VXActionInterval {
    VX_CLASS(VXJumpBy)

public:
    /// position: the delta in points; height in points; jumps: how many parabolas.
    static VXJumpBy* actionWithDuration(double duration, CGPoint position, double height, uint64_t jumps);
    bool initWithDuration(double duration, CGPoint position, double height, uint64_t jumps);

    VXJumpBy* copy() const override;
    /// The delta negated, the same height and jumps.
    VXJumpBy* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXJumpBy() = default;
    using VXActionInterval::initWithDuration;

    CGPoint _delta;
    double _height = 0;
    uint64_t _jumps = 0;
    vxStackedMotion _motion;  // _startPosition and _previousPos
};

class VXJumpTo : public VXJumpBy {
    VX_CLASS(VXJumpTo)

public:
    /// position: where it lands, in the parent's space.
    static VXJumpTo* actionWithDuration(double duration, CGPoint position, double height, uint64_t jumps);
    bool initWithDuration(double duration, CGPoint position, double height, uint64_t jumps);

    VXJumpTo* copy() const override;
    /// None: a negated delta taken as a position would send the node somewhere unrelated.
    VXJumpBy* reverse() const override { return nullptr; }
    /// The delta becomes the given position − the start position at each start.
    void startWithTarget(VXObject* target) override;

protected:
    VXJumpTo() = default;

private:
    CGPoint _endPosition;
};
