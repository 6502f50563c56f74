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
    /// Transition scenes answer true: the director then leaves the exit and entry calls of
    /// the scenes they join to them.
    virtual bool isTransitionScene() const { return false; }

protected:
    VXScene() = default;
};
