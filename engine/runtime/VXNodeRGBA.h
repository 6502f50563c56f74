#pragma once
// A node with a colour and an opacity that can cascade to its children (sprites,
// labels, menu items and the progress timer derive from it).

// Vexel
#include "engine/runtime/VXNode.h"
#include "engine/runtime/VXRGBACascade.h"

class VXNodeRGBA : public VXNode, public VXRGBACascade {
    VX_CLASS(VXNodeRGBA)

public:
    static VXNodeRGBA* node() { return vxCreate<VXNodeRGBA>(); }

protected:
    VXNodeRGBA() = default;
    VXNode* cascadeNode() override { return this; }
};
