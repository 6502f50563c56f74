#pragma once
// Plays another finite action backwards: its progress runs from 1 to 0.

// Vexel
#include "engine/runtime/VXAction.h"

class VXReverseTime : public VXActionInterval {
    VX_CLASS(VXReverseTime)

public:
    /// Duration taken from the action.
    static VXReverseTime* actionWithAction(VXFiniteTimeAction* action);
    bool initWithAction(VXFiniteTimeAction* action);

    VXReverseTime* copy() const override;
    /// A copy of the inner action, played forwards again (an instant inner action is
    /// wrapped in a second reverse-time action, which also plays it forwards).
    VXActionInterval* reverse() const override;

    void startWithTarget(VXObject* target) override;
    void stop() override;
    void update(double t) override;

protected:
    VXReverseTime() = default;

private:
    Ref<VXFiniteTimeAction> _other;
};
