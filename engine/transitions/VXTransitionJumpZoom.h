#pragma once
// The outgoing scene shrinks to half and jumps out to the left; then the incoming scene, at
// half size, jumps in from the right and grows to full size.

// Vexel
#include "engine/transitions/VXTransitionScene.h"

class VXTransitionJumpZoom : public VXTransitionOf<VXTransitionJumpZoom> {
    VX_CLASS(VXTransitionJumpZoom)

public:
    void onEnter() override;

protected:
    VXTransitionJumpZoom() = default;
};
