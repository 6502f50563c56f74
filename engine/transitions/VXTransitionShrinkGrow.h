#pragma once
// The outgoing scene shrinks towards a point left of the centre while the incoming scene grows
// from a point right of it, both slowing down.

// Vexel
#include "engine/transitions/VXTransitionEaseScene.h"
#include "engine/transitions/VXTransitionScene.h"

class VXTransitionShrinkGrow : public VXTransitionOf<VXTransitionShrinkGrow>, public VXTransitionEaseScene {
    VX_CLASS(VXTransitionShrinkGrow)

public:
    void onEnter() override;
    /// Ease-out at rate 2.
    VXActionInterval* easeActionWithAction(VXActionInterval* action) override;

protected:
    VXTransitionShrinkGrow() = default;
};
