#pragma once
// Runs two actions side by side for the longer one's duration; the shorter one is
// padded with a delay so both see the same progress and the shorter one holds at 1.

// STD
#include <initializer_list>
#include <vector>

// Vexel
#include "engine/runtime/VXAction.h"

class VXSpawn : public VXActionInterval {
    VX_CLASS(VXSpawn)

public:
    /// Folds the list from the left up to the first nullptr; one action answers itself, unwrapped.
    static VXFiniteTimeAction* actions(std::initializer_list<VXFiniteTimeAction*> actions);
    /// As actions(); throws VXException on an empty array.
    static VXFiniteTimeAction* actionWithArray(const std::vector<VXFiniteTimeAction*>& actions);
    /// Older name of actionWithArray.
    static VXFiniteTimeAction* actionsWithArray(const std::vector<VXFiniteTimeAction*>& actions) { return actionWithArray(actions); }
    static VXSpawn* actionOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);
    bool initOne(VXFiniteTimeAction* one, VXFiniteTimeAction* two);

    VXSpawn* copy() const override;
    /// Both reversed; nullptr when either has no reverse.
    VXSpawn* reverse() const override;

    void startWithTarget(VXObject* target) override;
    void stop() override;
    void update(double t) override;

protected:
    VXSpawn() = default;

private:
    Ref<VXFiniteTimeAction> _one;
    Ref<VXFiniteTimeAction> _two;
};
