#pragma once
// What every node that draws with a blend pair offers: colour layers, and through
// VXTextureProtocol every textured node, so one blend setting serves all of them.

// Vexel
#include "engine/base/VXTypes.h"

class VXBlendProtocol {
public:
    virtual ~VXBlendProtocol() = default;

    virtual _vxBlendFunc blendFunc() const = 0;
    virtual void setBlendFunc(_vxBlendFunc blendFunc) = 0;
};
