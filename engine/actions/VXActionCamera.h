#pragma once
// The base of the actions that move a node's camera (VXNode::camera): it records where
// the camera looked from, at and with which up vector when it starts. Its subclasses
// move the eye; the node applies the camera when it draws.

// Vexel
#include "engine/runtime/VXAction.h"

class VXActionCamera : public VXActionInterval {
    VX_CLASS(VXActionCamera)

public:
    static VXActionCamera* actionWithDuration(double duration);

    VXActionCamera* copy() const override;
    /// A copy of this action played backwards. Not this action itself: one action cannot
    /// run forwards and backwards at once, and the manager refuses an action added twice.
    VXActionInterval* reverse() const override;
    /// Records the target node's camera (made on first use).
    void startWithTarget(VXObject* target) override;

protected:
    VXActionCamera() = default;

    float _centerXOrig = 0, _centerYOrig = 0, _centerZOrig = 0;
    float _eyeXOrig = 0, _eyeYOrig = 0, _eyeZOrig = 0;
    float _upXOrig = 0, _upYOrig = 0, _upZOrig = 0;
};
