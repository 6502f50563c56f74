#pragma once
// Runs an action on a forced target while being run by another: lets one node's
// sequence drive another node.

// Vexel
#include "engine/runtime/VXAction.h"

class VXTargetedAction : public VXActionInterval {
    VX_CLASS(VXTargetedAction)

public:
    /// Duration taken from the action; the forced target is retained.
    static VXTargetedAction* actionWithTarget(VXObject* target, VXFiniteTimeAction* action);
    bool initWithTarget(VXObject* target, VXFiniteTimeAction* action);

    VXTargetedAction* copy() const override;

    /// Starts itself on target and the inner action on the forced target.
    void startWithTarget(VXObject* target) override;
    /// Stops only the inner action.
    void stop() override;
    void update(double t) override;

    VXObject* forcedTarget() const { return _forcedTarget; }
    void setForcedTarget(VXObject* target) { _forcedTarget = target; }

protected:
    VXTargetedAction() = default;

private:
    Ref<VXObject> _forcedTarget;
    Ref<VXFiniteTimeAction> _action;
};
