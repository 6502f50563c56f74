/*
 * Creation helpers that build a VXPhysicsSprite through vxCreate and run the matching VXSprite
 * initialiser on it.
 */
#include "engine/graphics/VXPhysicsSprite.h"

VXPhysicsSprite* VXPhysicsSprite::spriteWithTexture(VXTexture2D* texture, CGRect rect) {
    return vxCreate<VXPhysicsSprite>([&](VXPhysicsSprite& s) { return s.initWithTexture(texture, rect); });
}

VXPhysicsSprite* VXPhysicsSprite::spriteWithSpriteFrame(VXSpriteFrame* frame) {
    return vxCreate<VXPhysicsSprite>([&](VXPhysicsSprite& s) { return s.initWithSpriteFrame(frame); });
}
