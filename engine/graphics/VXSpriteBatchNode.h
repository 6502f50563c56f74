#pragma once
// Draws every sprite below it (children, their children…) from one texture with one
// draw call. Each descendant's quad lives in the node's texture atlas at the sprite's
// atlas index, and the atlas order is the depth-first drawing order: a sprite's
// negative-z children before it, the rest after it. `descendants` holds the sprites in
// atlas order, so the descendant at position i has atlas index i; adds, removes and
// reorders keep that true (reorders lazily, by one insertion sort per visit).
//
// Only sprites may be added, whole subtrees of them, and at most
// kVXTextureAtlasMaxQuads in all (the atlas's 16-bit indices); anything else is refused
// with a log line. The atlas grows by a third when full. Drawing recomputes only dirty
// sprites and does not allocate. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
// The inline atlas accessors assign and read a Ref<VXTextureAtlas>: they need the whole type.
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureProtocol.h"
#include "engine/runtime/VXNode.h"

class VXSprite;
class VXTexture2D;

/// Quads a batch node holds before it first grows.
inline constexpr uint64_t kVXDefaultSpriteBatchCapacity = 29;

class VXSpriteBatchNode : public VXNode, public VXTextureProtocol {
    VX_CLASS(VXSpriteBatchNode)

public:
    static VXSpriteBatchNode* batchNodeWithTexture(VXTexture2D* texture);
    static VXSpriteBatchNode* batchNodeWithTexture(VXTexture2D* texture, uint64_t capacity);
    static VXSpriteBatchNode* batchNodeWithFile(const std::string& filename);
    static VXSpriteBatchNode* batchNodeWithFile(const std::string& filename, uint64_t capacity);

    /// An empty texture object, capacity 0.
    bool init() override;
    bool initWithTexture(VXTexture2D* texture, uint64_t capacity);
    /// The texture from the shared texture cache; false when the file gives none.
    bool initWithFile(const std::string& filename, uint64_t capacity);

    // Node overrides.
    using VXNode::addChild;
    /// Refuses (logs) a child that is not a sprite subtree or does not fit the atlas.
    void addChild(VXNode* child, int64_t z, int64_t tag) override;
    void reorderChild(VXNode* child, int64_t z) override;
    using VXNode::removeChild;
    /// A node that is not this batch's child is ignored.
    void removeChild(VXNode* child, bool cleanup) override;
    void removeChildAtIndex(uint64_t index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// When reorder-dirty: sorts the children and rebuilds the atlas order.
    void sortAllChildren() override;
    /// Sorts, transforms and draws; children are not visited one by one.
    void visit() override;
    /// Updates dirty quads and draws the atlas in one call; nothing without quads.
    void draw() override;

    // Sprite-facing.
    /// Whether subtree may join this batch (all sprites, room in the atlas); logs why not.
    bool canTakeSubtree(VXNode* subtree) const;
    /// Appends sprite and its subtree (depth-first, parent first) at the end of the atlas.
    void appendChild(VXSprite* sprite);
    /// Inserts sprite at index of the atlas, then its children where they belong.
    void insertChildInAtlasAtIndex(VXSprite* sprite, uint64_t index);
    /// Takes sprite's quads out of the atlas and detaches the sprite and its subtree.
    void removeSpriteFromAtlas(VXSprite* sprite);
    void reorderBatch(bool reorder) { _isReorderChildDirty = reorder; }
    /// Where a child with z-order z of its parent belongs in the atlas.
    uint64_t atlasIndexForChild(VXSprite* sprite, int64_t z);
    uint64_t highestAtlasIndexInChild(VXSprite* sprite);
    uint64_t lowestAtlasIndexInChild(VXSprite* sprite);
    /// Renumbers node's subtree in drawing order from index; answers the next free index.
    uint64_t rebuildIndexInOrder(VXNode* node, uint64_t index);
    /// Places sprite (and, recursively, its children) in drawing order from *currentIndex.
    void updateAtlasIndex(VXSprite* sprite, uint64_t* currentIndex);
    /// Exchanges the descendants at two atlas indices and their quads.
    void swap(uint64_t oldIndex, uint64_t newIndex);

    // Tile-layer-facing: quads placed by index, without descendant bookkeeping.
    void insertQuadFromSprite(VXSprite* sprite, uint64_t index);
    void updateQuadFromSprite(VXSprite* sprite, uint64_t index);
    /// z is also the quad index; no quad is appended.
    VXSpriteBatchNode* addSpriteWithoutQuad(VXSprite* sprite, uint64_t z, int64_t tag);

    // Texture and blending.
    VXTexture2D* texture() const override;
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { _blendFunc = blendFunc; }
    VXTextureAtlas* textureAtlas() const { return _textureAtlas.get(); }
    void setTextureAtlas(VXTextureAtlas* atlas) { _textureAtlas = atlas; }
    /// The sprites in atlas order.
    VXArray* descendants() const { return _descendants.get(); }
    /// Grows the atlas to (capacity + 1) × 4 / 3 quads, at most kVXTextureAtlasMaxQuads.
    void increaseAtlasCapacity();

protected:
    VXSpriteBatchNode() = default;
    ~VXSpriteBatchNode() override;

private:
    void updateBlendFunc();
    /// Grows the atlas while it has no room for one more quad at index.
    void growAtlasFor(uint64_t index);
    /// Gives sprite atlas index n (swapping with whoever held it) and advances n.
    void placeSprite(VXSprite* sprite, uint64_t* n);
    /// The descendant's position in `_descendants`, or kVXSpriteIndexNotInitialized.
    uint64_t descendantIndex(const VXSprite* sprite) const;

    Ref<VXTextureAtlas> _textureAtlas;
    _vxBlendFunc _blendFunc;
    Ref<VXArray> _descendants;
};
