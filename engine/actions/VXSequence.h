#pragma once
// Runs two actions one after the other; longer chains are nested pairs. An inner action
// is started only when the progress first reaches its part, so instant actions in a
// sequence run exactly once, in the frame in which the sequence passes them.

// STD
#include <initializer_list>
#include <vector>

// Vexel
#include "engine/runtime/VXAction.h"

class VXSequence : public VXActionInterval {
    VX_CLASS(VXSequence)

public:
    /// Folds the list from the left up to the first nullptr; one action answers itself, unwrapped.
    static VXFiniteTimeAction* actions(std::initializer_list<VXFiniteTimeAction*> actions);
    /// As actions(); throws VXException on an empty array.
    static VXFiniteTimeAction* actionWithArray(const std::vector<VXFiniteTimeAction*>& actions);
    /// Older name of actionWithArray.
    static VXFiniteTimeAction* actionsWithArray(const std::vector<VXFiniteTimeAction*>& actions) { return actionWithArray(actions); }
    static VXSequence* actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);
    /// Duration: the sum of both. Both actions are retained, not copied.
    bool initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);

    VXSequence* copy() const override;
    /// The second reversed, then the first reversed; nullptr when either has no reverse.
    VXSequence* reverse() const override;

    void startWithTarget(VXObject* target) override;
    void stop() override;
    void update(double t) override;

protected:
    VXSequence() = default;

private:
    Ref<VXFiniteTimeAction> _actions[2];
    double _split = 0;   // share of the duration that belongs to the first action
    int32_t _last = -1;  // the action updated last; -1 before any
};
