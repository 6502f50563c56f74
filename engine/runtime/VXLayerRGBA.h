#pragma once
// A layer with cascading colour and opacity (menus derive from it).

// Vexel
#include "engine/runtime/VXLayer.h"
#include "engine/runtime/VXRGBACascade.h"

class VXLayerRGBA : public VXLayer, public VXRGBACascade {
    VX_CLASS(VXLayerRGBA)

public:
    static VXLayerRGBA* node() { return vxCreate<VXLayerRGBA>(); }

protected:
    VXLayerRGBA() = default;
    VXNode* cascadeNode() override { return this; }
};
