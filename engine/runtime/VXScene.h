#pragma once
// The root node of a scene: window-sized, centred anchor, placed by its origin.

// Vexel
#include "engine/runtime/VXNode.h"

class VXScene : public VXNode {
    VX_CLASS(VXScene)

public:
    static VXScene* node() { return vxCreate<VXScene>(); }
    /// Node defaults; anchor (0.5, 0.5) ignored for position; size = the director's winSize.
    bool init() override;
    /// Whether this scene is a transition, which takes over the entry and exit calls of the
    /// scenes it joins; no here.
    virtual bool isTransitionScene() const { return false; }

protected:
    VXScene() = default;
};
