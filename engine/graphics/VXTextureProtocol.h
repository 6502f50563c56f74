#pragma once
// What every textured node offers: its texture, and the blend pair it draws with
// (VXBlendProtocol). Sprites, batch nodes, labels, atlas nodes and particle systems adopt it.

// Vexel
#include "engine/runtime/VXBlendProtocol.h"

class VXTexture2D;

class VXTextureProtocol : public VXBlendProtocol {
public:
    virtual VXTexture2D* texture() const = 0;
    virtual void setTexture(VXTexture2D* texture) = 0;
};
