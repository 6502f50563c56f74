#pragma once
// What every textured node offers: its texture and the blend pair it draws with.
// Sprites, batch nodes, labels, atlas nodes and particle systems adopt it.

// Vexel
#include "engine/base/VXTypes.h"

class VXTexture2D;

class VXTextureProtocol {
public:
    virtual ~VXTextureProtocol() = default;

    virtual VXTexture2D* texture() const = 0;
    virtual void setTexture(VXTexture2D* texture) = 0;
    virtual _vxBlendFunc blendFunc() const = 0;
    virtual void setBlendFunc(_vxBlendFunc blendFunc) = 0;
};
