#pragma once
// Puts a node at a position, at once.

// Vexel
#include "engine/runtime/VXAction.h"
#include "platform/CGGeometry.h"

class VXPlace : public VXActionInstant {
    VX_CLASS(VXPlace)

public:
    /// position in the parent's space, in points.
    static VXPlace* actionWithPosition(CGPoint position);
    bool initWithPosition(CGPoint position);

    VXPlace* copy() const override { return actionWithPosition(_position); }
    VXPlace* reverse() const override { return copy(); }
    void update(double t) override;

protected:
    VXPlace() = default;

private:
    CGPoint _position;
};
