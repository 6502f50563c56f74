#pragma once
// Scales a node to factors (VXScaleTo) or by factors of its scale at start (VXScaleBy).

// Vexel
#include "engine/runtime/VXAction.h"

class VXScaleTo : public VXActionInterval {
    VX_CLASS(VXScaleTo)

public:
    /// scale: the end factor for both axes.
    static VXScaleTo* actionWithDuration(double duration, float scale);
    static VXScaleTo* actionWithDuration(double duration, float scaleX, float scaleY);
    bool initWithDuration(double duration, float scaleX, float scaleY);

    VXScaleTo* copy() const override;
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXScaleTo() = default;
    using VXActionInterval::initWithDuration;

    float _startScaleX = 1, _startScaleY = 1;
    float _endScaleX = 1, _endScaleY = 1;  // the factors, for the scale-by form
    float _deltaX = 0, _deltaY = 0;
};

class VXScaleBy : public VXScaleTo {
    VX_CLASS(VXScaleBy)

public:
    /// scale: the factor for both axes.
    static VXScaleBy* actionWithDuration(double duration, float scale);
    static VXScaleBy* actionWithDuration(double duration, float scaleX, float scaleY);

    VXScaleBy* copy() const override;
    /// The factors inverted.
    VXScaleBy* reverse() const override;
    void startWithTarget(VXObject* target) override;

protected:
    VXScaleBy() = default;
};
