#pragma once
// Runs an interval action at a changed speed: its steps are scaled by the speed
// (2 doubles it, 0 freezes it).

// Vexel
#include "engine/runtime/VXAction.h"

class VXSpeed : public VXAction {
    VX_CLASS(VXSpeed)

public:
    static VXSpeed* actionWithAction(VXActionInterval* action, double speed);
    bool initWithAction(VXActionInterval* action, double speed);

    VXSpeed* copy() const override;
    /// The reversed inner action at the same speed; nullptr when the inner has no reverse.
    VXSpeed* reverse() const override;

    void startWithTarget(VXObject* target) override;
    void stop() override;
    void step(double dt) override;
    /// The inner action's.
    bool isDone() const override;

    double speed() const { return _speed; }
    void setSpeed(double speed) { _speed = speed; }
    VXActionInterval* innerAction() const { return _innerAction; }
    void setInnerAction(VXActionInterval* action) { _innerAction = action; }

protected:
    VXSpeed() = default;

private:
    Ref<VXActionInterval> _innerAction;
    double _speed = 1;
};
