#pragma once
// Repeats an interval action until removed, carrying each cycle's overshoot into the
// next so a slow frame does not stretch the cycle.

// Vexel
#include "engine/runtime/VXAction.h"

class VXRepeatForever : public VXAction {
    VX_CLASS(VXRepeatForever)

public:
    static VXRepeatForever* actionWithAction(VXActionInterval* action);
    bool initWithAction(VXActionInterval* action);

    VXRepeatForever* copy() const override;
    /// Repeats the reversed inner action; nullptr when the inner has no reverse.
    VXRepeatForever* reverse() const override;

    void startWithTarget(VXObject* target) override;
    void step(double dt) override;
    /// Never.
    bool isDone() const override;

    VXActionInterval* innerAction() const { return _innerAction; }
    void setInnerAction(VXActionInterval* action) { _innerAction = action; }

protected:
    VXRepeatForever() = default;

private:
    Ref<VXActionInterval> _innerAction;
};
