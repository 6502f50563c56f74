#pragma once
// Runs an action a number of times, restarting it (and so re-reading the target's
// state) at every run.
//
// Every count runs exactly that many times, instant inner actions included; a count
// of 0 does nothing (an instant inner action must not be run 2^64 − 1 times).

// Vexel
#include "engine/runtime/VXAction.h"

class VXRepeat : public VXActionInterval {
    VX_CLASS(VXRepeat)

public:
    /// Duration: the inner duration × times.
    static VXRepeat* actionWithAction(VXFiniteTimeAction* action, uint64_t times);
    bool initWithAction(VXFiniteTimeAction* action, uint64_t times);

    VXRepeat* copy() const override;
    /// The inner action reversed, the same count; nullptr when the inner has no reverse.
    VXRepeat* reverse() const override;

    void startWithTarget(VXObject* target) override;
    void stop() override;
    void update(double t) override;
    /// All runs completed.
    bool isDone() const override;

    VXFiniteTimeAction* innerAction() const { return _innerAction; }
    void setInnerAction(VXFiniteTimeAction* action) { _innerAction = action; }

protected:
    VXRepeat() = default;

private:
    uint64_t _times = 0;       // runs to perform
    uint64_t _total = 0;       // runs completed
    double _nextDt = 0;        // progress at which the current run ends
    bool _isActionInstant = false;
    Ref<VXFiniteTimeAction> _innerAction;
};
