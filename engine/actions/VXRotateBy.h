#pragma once
// Turns a node by an angle (degrees, X and Y rotation separately).

// Vexel
#include "engine/runtime/VXAction.h"

class VXRotateBy : public VXActionInterval {
    VX_CLASS(VXRotateBy)

public:
    /// angle in degrees, for both axes.
    static VXRotateBy* actionWithDuration(double duration, float angle);
    static VXRotateBy* actionWithDuration(double duration, float angleX, float angleY);
    bool initWithDuration(double duration, float angleX, float angleY);

    VXRotateBy* copy() const override;
    /// The angles negated.
    VXRotateBy* reverse() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXRotateBy() = default;
    using VXActionInterval::initWithDuration;

private:
    float _angleX = 0, _startAngleX = 0;
    float _angleY = 0, _startAngleY = 0;
};
