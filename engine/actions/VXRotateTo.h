#pragma once
// Turns a node to an angle (degrees, X and Y rotation separately), the short way round.

// Vexel
#include "engine/runtime/VXAction.h"

class VXRotateTo : public VXActionInterval {
    VX_CLASS(VXRotateTo)

public:
    /// angle in degrees, for both axes.
    static VXRotateTo* actionWithDuration(double duration, float angle);
    static VXRotateTo* actionWithDuration(double duration, float angleX, float angleY);
    bool initWithDuration(double duration, float angleX, float angleY);

    VXRotateTo* copy() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXRotateTo() = default;
    using VXActionInterval::initWithDuration;

private:
    float _dstAngleX = 0, _startAngleX = 0, _diffAngleX = 0;
    float _dstAngleY = 0, _startAngleY = 0, _diffAngleY = 0;
};
