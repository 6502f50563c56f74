#pragma once
// The outgoing scene spins twice while shrinking to nothing over the first half; the incoming
// scene runs the same motion backwards over the second half.

// Vexel
#include "engine/transitions/VXTransitionScene.h"

class VXTransitionRotoZoom : public VXTransitionOf<VXTransitionRotoZoom> {
    VX_CLASS(VXTransitionRotoZoom)

public:
    void onEnter() override;

protected:
    VXTransitionRotoZoom() = default;
};
