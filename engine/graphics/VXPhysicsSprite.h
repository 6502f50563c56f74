#pragma once
// A sprite that recomputes its quad at every batch draw, for bodies moved by
// something outside the node tree. It has no physics of its own.

// Vexel
#include "engine/graphics/VXSprite.h"

class VXPhysicsSprite : public VXSprite {
    VX_CLASS(VXPhysicsSprite)

public:
    static VXPhysicsSprite* node() { return vxCreate<VXPhysicsSprite>(); }
    static VXPhysicsSprite* spriteWithTexture(VXTexture2D* texture, CGRect rect);
    static VXPhysicsSprite* spriteWithSpriteFrame(VXSpriteFrame* frame);

    /// Always YES: the body may have moved.
    bool dirty() const override { return true; }
    bool ignoreBodyRotation() const { return _ignoreBodyRotation; }
    void setIgnoreBodyRotation(bool ignore) { _ignoreBodyRotation = ignore; }

protected:
    VXPhysicsSprite() = default;

private:
    bool _ignoreBodyRotation = false;
};
