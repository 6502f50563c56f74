#pragma once
// The incoming scene moves in over the outgoing one from the left (VXTransitionMoveInL), the
// right, the top or the bottom, slowing down as it arrives. The variants differ only in where
// the incoming scene starts (initScenes).

// Vexel
#include "engine/transitions/VXTransitionEaseScene.h"
#include "engine/transitions/VXTransitionScene.h"

class VXTransitionMoveInL : public VXTransitionOf<VXTransitionMoveInL>, public VXTransitionEaseScene {
    VX_CLASS(VXTransitionMoveInL)

public:
    /// initScenes, then the eased action and finish on the incoming scene.
    void onEnter() override;
    /// Move-to (0, 0) over the duration.
    virtual VXActionInterval* action();
    /// Ease-out at rate 2.
    VXActionInterval* easeActionWithAction(VXActionInterval* action) override;

protected:
    VXTransitionMoveInL() = default;
    /// Places the incoming scene before it moves: one window width to the left.
    virtual void initScenes();
};

class VXTransitionMoveInR : public VXTransitionOf<VXTransitionMoveInR, VXTransitionMoveInL> {
    VX_CLASS(VXTransitionMoveInR)

protected:
    VXTransitionMoveInR() = default;
    void initScenes() override;
};

class VXTransitionMoveInT : public VXTransitionOf<VXTransitionMoveInT, VXTransitionMoveInL> {
    VX_CLASS(VXTransitionMoveInT)

protected:
    VXTransitionMoveInT() = default;
    void initScenes() override;
};

class VXTransitionMoveInB : public VXTransitionOf<VXTransitionMoveInB, VXTransitionMoveInL> {
    VX_CLASS(VXTransitionMoveInB)

protected:
    VXTransitionMoveInB() = default;
    void initScenes() override;
};
