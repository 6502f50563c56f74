#pragma once
// Draws several particle systems of one texture and one blend pair with a single call.
// Child systems write their quads into the batch's texture atlas from their own
// scheduled updates; the batch never visits its children. Child k owns the atlas range
// [atlasIndex(k), atlasIndex(k) + totalParticles(k)); the ranges follow each other in
// child order (ascending z, equal z in arrival order) without gaps.
//
// Children must be particle systems (others are refused and logged) and should share
// the batch's texture and blend pair (not checked: the first child's pair is taken).
// Main thread only; drawing does not allocate.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXTextureProtocol.h"
#include "engine/runtime/VXNode.h"

class VXParticleSystem;
class VXTexture2D;
class VXTextureAtlas;

class VXParticleBatchNode : public VXNode, public VXTextureProtocol {
    VX_CLASS(VXParticleBatchNode)

public:
    /// Capacity 500.
    static VXParticleBatchNode* batchNodeWithTexture(VXTexture2D* texture);
    static VXParticleBatchNode* batchNodeWithTexture(VXTexture2D* texture, uint64_t capacity);
    /// Capacity 500; the texture from the texture cache.
    static VXParticleBatchNode* batchNodeWithFile(const std::string& imageFile);
    static VXParticleBatchNode* batchNodeWithFile(const std::string& imageFile, uint64_t capacity);

    /// An atlas of capacity quads (≤ 16384) on texture; false without a texture.
    bool initWithTexture(VXTexture2D* texture, uint64_t capacity);
    bool initWithFile(const std::string& imageFile, uint64_t capacity);

    // Node overrides.
    /// Transform and draw only: children are drawn from the atlas.
    void visit() override;
    void draw() override;
    /// Inserts the system by z and gives it the atlas range after its predecessor's.
    void addChild(VXNode* child, int64_t z, int64_t tag) override;
    using VXNode::addChild;
    void reorderChild(VXNode* child, int64_t z) override;
    /// Closes the child's gap in the atlas and renumbers the rest; the atlas keeps its capacity.
    void removeChild(VXNode* child, bool cleanup) override;
    using VXNode::removeChild;
    void removeChildAtIndex(uint64_t index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Own operations.
    /// Inserts child at its z position; answers the index.
    uint64_t addChildHelper(VXParticleSystem* child, int64_t z, int64_t tag);
    void getCurrentIndex(uint64_t* oldIndex, uint64_t* newIndex, VXNode* child, int64_t z);
    /// The first child with a greater z, else the count.
    uint64_t searchNewPositionInChildrenForZ(int64_t z);
    /// Makes room for the child's capacity of quads at index.
    void insertChild(VXParticleSystem* child, uint64_t index);
    /// Each child's atlas index = the sum of the capacities before it.
    void updateAllAtlasIndexes();
    /// Collapses atlas quad index so it draws nothing.
    void disableParticle(uint64_t particleIndex);
    /// False when the atlas cannot grow (over 16384 quads, or no memory).
    bool increaseAtlasCapacityTo(uint64_t quantity);

    // Texture and blending (VXTextureProtocol).
    VXTexture2D* texture() const override;
    /// Non-premultiplied textures turn the default pair's source into SRC_ALPHA.
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { _blendFunc = blendFunc; }
    void updateBlendFunc();
    VXTextureAtlas* textureAtlas() const { return _textureAtlas.get(); }
    void setTextureAtlas(VXTextureAtlas* atlas);

protected:
    // Out of line: the atlas class is only forward-declared here.
    VXParticleBatchNode();
    ~VXParticleBatchNode() override;

private:
    Ref<VXTextureAtlas> _textureAtlas;
    _vxBlendFunc _blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
};
