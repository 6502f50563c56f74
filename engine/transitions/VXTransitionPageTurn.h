#pragma once
// The outgoing scene curls away like a turning page, uncovering the incoming one; backwards,
// the incoming scene curls back into place over the outgoing one. The grid is 16 × 12 tiles
// on a landscape window, 12 × 16 on a portrait one, and is switched off before the hand-over.

// Vexel
#include "engine/transitions/VXTransitionScene.h"
#include "platform/CGGeometry.h"

class VXActionInterval;

class VXTransitionPageTurn : public VXTransitionOf<VXTransitionPageTurn> {
    VX_CLASS(VXTransitionPageTurn)

public:
    bool initWithDuration(double duration, VXScene* scene) override { return initWithDuration(duration, scene, false); }
    /// backwards: the incoming page turns back into place on top.
    bool initWithDuration(double duration, VXScene* scene, bool backwards);

    void onEnter() override;
    /// The page turn over the duration; backwards, played in reverse.
    VXActionInterval* actionWithSize(CGSize size);

protected:
    VXTransitionPageTurn() = default;
    /// The incoming scene on top only when turning backwards.
    void sceneOrder() override { _inSceneOnTop = _back; }

private:
    bool _back = false;
};
