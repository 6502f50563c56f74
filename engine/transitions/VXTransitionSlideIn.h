#pragma once
// The incoming scene slides in from the left (VXTransitionSlideInL), the right, the top or the
// bottom and pushes the outgoing scene out, both slowing down together. The scenes overlap by
// half a point while they slide, so that no seam shows between them. The variants differ in
// the scene order, where the incoming scene starts (initScenes) and the move (action).

// Vexel
#include "engine/transitions/VXTransitionEaseScene.h"
#include "engine/transitions/VXTransitionScene.h"

class VXTransitionSlideInL : public VXTransitionOf<VXTransitionSlideInL>, public VXTransitionEaseScene {
    VX_CLASS(VXTransitionSlideInL)

public:
    /// initScenes, then one eased action on each scene; the outgoing scene's ends with finish.
    void onEnter() override;
    /// A new move-by over the duration, from the incoming scene's start to (0, 0).
    virtual VXActionInterval* action();
    /// Ease-out at rate 2.
    VXActionInterval* easeActionWithAction(VXActionInterval* action) override;

protected:
    VXTransitionSlideInL() = default;
    /// The incoming scene under the outgoing one.
    void sceneOrder() override;
    /// Places the incoming scene before it moves: left of the window.
    virtual void initScenes();
};

class VXTransitionSlideInR : public VXTransitionOf<VXTransitionSlideInR, VXTransitionSlideInL> {
    VX_CLASS(VXTransitionSlideInR)

public:
    VXActionInterval* action() override;

protected:
    VXTransitionSlideInR() = default;
    /// The incoming scene over the outgoing one.
    void sceneOrder() override;
    void initScenes() override;
};

class VXTransitionSlideInT : public VXTransitionOf<VXTransitionSlideInT, VXTransitionSlideInL> {
    VX_CLASS(VXTransitionSlideInT)

public:
    VXActionInterval* action() override;

protected:
    VXTransitionSlideInT() = default;
    /// The incoming scene under the outgoing one.
    void sceneOrder() override;
    void initScenes() override;
};

class VXTransitionSlideInB : public VXTransitionOf<VXTransitionSlideInB, VXTransitionSlideInL> {
    VX_CLASS(VXTransitionSlideInB)

public:
    VXActionInterval* action() override;

protected:
    VXTransitionSlideInB() = default;
    /// The incoming scene over the outgoing one.
    void sceneOrder() override;
    void initScenes() override;
};
