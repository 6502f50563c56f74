/*
 * Draws a subtree of sprites in one call by keeping one quad per sprite in a shared texture atlas.
 * _descendants lists the batched sprites, normally in atlas order, so a sprite's atlas index is
 * also its slot there. addChild appends a subtree's quads and raises the reorder flag. visit then
 * sorts the children and walks the tree depth first, swapping quads and descendants into place,
 * before draw has each child refresh its dirty quads and draws the atlas. Tile layers place quads
 * at chosen indices through the tile-layer-facing methods instead, without keeping _descendants in
 * atlas order.
 */
#include "engine/graphics/VXSpriteBatchNode.h"

// STD
#include <algorithm>
#include <cassert>
#include <utility>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGridHook.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"
#include "platform/Log.h"

namespace {

// Unchecked downcast, used on _descendants and on children of batched sprites, which
// canTakeSubtree limits to sprites.
VXSprite* spriteAt(VXArray* array, uint64_t index) { return static_cast<VXSprite*>(array->objectAtIndex(index)); }

/// Counts the nodes of subtree into *count; false when one of them is not a sprite.
bool countSprites(VXNode* subtree, uint64_t* count) {
    // The root itself is checked too; on the first non-sprite the walk stops, leaving a partial
    // count.
    if (!dynamic_cast<VXSprite*>(subtree)) return false;
    ++*count;
    // The root is counted, so a sprite with two childless children gives 3.
    if (VXArray* children = subtree->children()) {
        for (VXObject* child : *children) {
            if (!countSprites(static_cast<VXNode*>(child), count)) return false;
        }
    }
    return true;
}

}  // namespace

VXSpriteBatchNode::~VXSpriteBatchNode() {
    // Sprites that outlive the batch (held elsewhere) must not keep pointing into it.
    if (_descendants) {
        for (VXObject* sprite : *_descendants) static_cast<VXSprite*>(sprite)->setBatchNode(nullptr);
    }
}

// Creation.

VXSpriteBatchNode* VXSpriteBatchNode::batchNodeWithTexture(VXTexture2D* texture) {
    // Uses the default capacity; the atlas grows past it when needed.
    return batchNodeWithTexture(texture, kVXDefaultSpriteBatchCapacity);
}

VXSpriteBatchNode* VXSpriteBatchNode::batchNodeWithTexture(VXTexture2D* texture, uint64_t capacity) {
    return vxCreate<VXSpriteBatchNode>([&](VXSpriteBatchNode& b) { return b.initWithTexture(texture, capacity); });
}

VXSpriteBatchNode* VXSpriteBatchNode::batchNodeWithFile(const std::string& filename) {
    return batchNodeWithFile(filename, kVXDefaultSpriteBatchCapacity);
}

VXSpriteBatchNode* VXSpriteBatchNode::batchNodeWithFile(const std::string& filename, uint64_t capacity) {
    return vxCreate<VXSpriteBatchNode>([&](VXSpriteBatchNode& b) { return b.initWithFile(filename, capacity); });
}

bool VXSpriteBatchNode::init() {
    // An empty texture with zero capacity: the first add finds the atlas full (0 of 0) and grows
    // it to (0+1)*4/3 = 1.
    Ref<VXTexture2D> empty = vxNew<VXTexture2D>([](VXTexture2D&) { return true; });
    return initWithTexture(empty.get(), 0);
}

bool VXSpriteBatchNode::initWithTexture(VXTexture2D* texture, uint64_t capacity) {
    if (!VXNode::init()) return false;
    // Capacities above the atlas limit are clamped rather than refused.
    capacity = std::min(capacity, kVXTextureAtlasMaxQuads);
    // The premultiplied pair is the default; updateBlendFunc replaces it only for a missing or
    // non-premultiplied texture.
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    _textureAtlas = vxNew<VXTextureAtlas>([&](VXTextureAtlas& a) { return a.initWithTexture(texture, capacity); });
    if (!_textureAtlas) return false;
    updateBlendFunc();
    // Both arrays are sized for the atlas capacity up front.
    _children = VXArray::arrayWithCapacity(capacity);
    _descendants = VXArray::arrayWithCapacity(capacity);
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    return true;
}

bool VXSpriteBatchNode::initWithFile(const std::string& filename, uint64_t capacity) {
    // When the cache cannot load the file, init fails before any atlas is made.
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(filename);
    return texture && initWithTexture(texture, capacity);
}

// Node overrides.

void VXSpriteBatchNode::addChild(VXNode* child, int64_t z, int64_t tag) {
    if (!child) return;
    // The node tree refuses (and logs) a child that has a parent; the atlas must not take it first.
    if (child->parent()) return VXNode::addChild(child, z, tag);
    // Refusal is logged inside canTakeSubtree; the child stays unparented.
    if (!canTakeSubtree(child)) return;
    VXNode::addChild(child, z, tag);
    // The subtree is appended at the atlas end in tree order; the raised reorder flag lets the
    // next visit move it to its z position.
    appendChild(static_cast<VXSprite*>(child));
}

void VXSpriteBatchNode::reorderChild(VXNode* child, int64_t z) {
    // Foreign children and unchanged z are ignored.
    if (!child || child->parent() != this || z == child->zOrder()) return;
    VXNode::reorderChild(child, z);
}

void VXSpriteBatchNode::removeChild(VXNode* child, bool cleanup) {
    if (!child || child->parent() != this) return;
    // Quads leave the atlas before the node leaves the tree, while the child still reports this
    // batch as its batch node.
    removeSpriteFromAtlas(static_cast<VXSprite*>(child));
    VXNode::removeChild(child, cleanup);
}

void VXSpriteBatchNode::removeChildAtIndex(uint64_t index, bool cleanup) {
    // An out-of-range index is ignored.
    if (index < childrenCount()) removeChild(static_cast<VXNode*>(_children->objectAtIndex(index)), cleanup);
}

void VXSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Each descendant is detached first, so none keeps this batch or a stale index after the atlas
    // is emptied.
    for (VXObject* sprite : *_descendants) static_cast<VXSprite*>(sprite)->setBatchNode(nullptr);
    VXNode::removeAllChildrenWithCleanup(cleanup);
    _descendants->removeAllObjects();
    _textureAtlas->removeAllQuads();
}

void VXSpriteBatchNode::sortAllChildren() {
    // Sorting and the atlas walk run only after a change raised the flag.
    if (!_isReorderChildDirty) return;
    VXNode::sortAllChildren();
    if (childrenCount() > 0) {
        // Each child sorts its own children so the depth-first walk below sees their final order.
        for (VXObject* child : *_children) static_cast<VXSprite*>(child)->sortAllChildren();
        uint64_t index = 0;
        // One counter runs across the whole tree, so indices are dense from 0 in drawing order.
        for (VXObject* child : *_children) updateAtlasIndex(static_cast<VXSprite*>(child), &index);
    }
    _isReorderChildDirty = false;
}

// Order is: children with z < 0, the sprite, then children with z >= 0. For S with leaf children
// A(z -1), B(z 0), C(z 2), starting at 4: A 4, S 5, B 6, C 7.
void VXSpriteBatchNode::updateAtlasIndex(VXSprite* sprite, uint64_t* currentIndex) {
    VXArray* children = sprite->children();
    if (!children || children->count() == 0) {
        placeSprite(sprite, currentIndex);
        return;
    }
    // The sprite goes just before its first child of z-order 0 or more.
    bool placed = false;
    for (VXObject* object : *children) {
        auto* child = static_cast<VXSprite*>(object);
        if (!placed && child->zOrder() >= 0) {
            placeSprite(sprite, currentIndex);
            placed = true;
        }
        updateAtlasIndex(child, currentIndex);
    }
    // All children below zero: the sprite follows all of them.
    if (!placed) placeSprite(sprite, currentIndex);
}

// Gives the sprite slot *n; whatever held that slot takes the sprite's old one.
void VXSpriteBatchNode::placeSprite(VXSprite* sprite, uint64_t* n) {
    const uint64_t oldIndex = sprite->atlasIndex();
    sprite->setAtlasIndex(*n);
    sprite->setOrderOfArrival(0);
    // Quads and descendants move only when the index actually changed.
    if (oldIndex != *n) swap(oldIndex, *n);
    ++*n;
}

void VXSpriteBatchNode::swap(uint64_t oldIndex, uint64_t newIndex) {
    // Checked in debug builds only.
    assert(oldIndex < _descendants->count() && newIndex < _descendants->count());
    VXObject** slots = _descendants->data->slots;
    _vxV3F_C4B_T2F_Quad* quads = _textureAtlas->quads();
    std::swap(slots[oldIndex], slots[newIndex]);
    std::swap(quads[oldIndex], quads[newIndex]);
    // The sprite now at newIndex already had its index set by placeSprite; only the displaced one
    // needs updating.
    static_cast<VXSprite*>(slots[oldIndex])->setAtlasIndex(oldIndex);
}

void VXSpriteBatchNode::visit() {
    if (!_visible) return;
    pushMatrix();
    const Ref<VXGridHook> grid = gridBeforeDraw(true);
    // Sorting before draw means the atlas is in drawing order when its quads are sent.
    sortAllChildren();
    transform();
    draw();
    gridAfterDraw(grid.get());
    popMatrix();
    setOrderOfArrival(0);
}

void VXSpriteBatchNode::draw() {
    // With nothing to draw, the children's dirty quads are left unrefreshed too.
    if (_textureAtlas->totalQuads() == 0 || !_shaderProgram) return;
    glStateEnable(uint32_t(_glServerState));
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    if (_children) {
        // Each child writes its dirty quads into the atlas before the single drawQuads below.
        for (VXObject* child : *_children) static_cast<VXSprite*>(child)->updateTransform();
    }
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    _textureAtlas->drawQuads();
}

// Sprite-facing.

bool VXSpriteBatchNode::canTakeSubtree(VXNode* subtree) const {
    uint64_t count = 0;
    if (!countSprites(subtree, &count)) {
        logLine("VXSpriteBatchNode: refusing %s: only sprites can be batched", subtree->description().c_str());
        return false;
    }
    // The whole subtree must fit, not only its root.
    if (_textureAtlas->totalQuads() + count > kVXTextureAtlasMaxQuads) {
        logLine("VXSpriteBatchNode: refusing %llu sprites: a batch holds at most %llu",
                static_cast<unsigned long long>(count), static_cast<unsigned long long>(kVXTextureAtlasMaxQuads));
        return false;
    }
    return true;
}

void VXSpriteBatchNode::appendChild(VXSprite* sprite) {
    _isReorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    // Grows before inserting so insertQuad always has a free slot.
    if (_textureAtlas->totalQuads() == _textureAtlas->capacity()) increaseAtlasCapacity();
    _descendants->addObject(sprite);
    // Appended at the end, so the atlas index equals the descendant slot.
    const uint64_t index = _descendants->count() - 1;
    sprite->setAtlasIndex(index);
    const _vxV3F_C4B_T2F_Quad quad = sprite->quad();
    _textureAtlas->insertQuad(&quad, index);
    if (VXArray* children = sprite->children()) {
        // Children follow their parent regardless of z; sortAllChildren reorders them later.
        for (VXObject* child : *children) appendChild(static_cast<VXSprite*>(child));
    }
}

void VXSpriteBatchNode::insertChildInAtlasAtIndex(VXSprite* sprite, uint64_t index) {
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    if (_textureAtlas->totalQuads() == _textureAtlas->capacity()) increaseAtlasCapacity();
    const _vxV3F_C4B_T2F_Quad quad = sprite->quad();
    _textureAtlas->insertQuad(&quad, index);
    _descendants->insertObject(sprite, index);
    // Every later sprite is renumbered to its new slot after the insert shifted it up by one.
    for (uint64_t i = index + 1; i < _descendants->count(); ++i) spriteAt(_descendants, i)->setAtlasIndex(i);
    if (VXArray* children = sprite->children()) {
        for (VXObject* object : *children) {
            auto* child = static_cast<VXSprite*>(object);
            // The child's index is computed after its parent is placed, so it lands relative to
            // the parent's new index.
            insertChildInAtlasAtIndex(child, atlasIndexForChild(child, child->zOrder()));
        }
    }
}

uint64_t VXSpriteBatchNode::descendantIndex(const VXSprite* sprite) const {
    const uint64_t index = sprite->atlasIndex();
    // Fast path when the sprite's atlas index is its slot in _descendants.
    if (index < _descendants->count() && _descendants->objectAtIndex(index) == sprite) return index;
    // Tile layers place quads without keeping the descendants in atlas order.
    const uint64_t found = _descendants->indexOfObject(sprite);
    // Absent sprites give kVXSpriteIndexNotInitialized, and the caller then skips the renumbering.
    return found < _descendants->count() ? found : kVXSpriteIndexNotInitialized;
}

void VXSpriteBatchNode::removeSpriteFromAtlas(VXSprite* sprite) {
    // A sprite of another batch (or of none) has no quad here.
    if (!sprite || sprite->batchNode() != this) return;
    _textureAtlas->removeQuadAtIndex(sprite->atlasIndex());
    const uint64_t position = descendantIndex(sprite);
    // Holds a reference so the sprite stays valid through its removal from _descendants and the
    // walk of its children below.
    Ref<VXSprite> keep(sprite);
    sprite->setBatchNode(nullptr);
    if (position != kVXSpriteIndexNotInitialized) {
        _descendants->removeObjectAtIndex(position);
        // Each later quad moved down by one; a tile layer's sprites hold indices beyond their positions.
        for (uint64_t i = position; i < _descendants->count(); ++i) {
            VXSprite* later = spriteAt(_descendants, i);
            // Removing slot 3 of 6: the sprites now in slots 3 and 4 drop from indices 4 and 5 to
            // 3 and 4.
            later->setAtlasIndex(later->atlasIndex() - 1);
        }
    }
    if (VXArray* children = sprite->children()) {
        // Each child has its own quad, removed by the same route.
        for (VXObject* child : *children) removeSpriteFromAtlas(static_cast<VXSprite*>(child));
    }
}

// Follows the last child down to a leaf, taken as the end of the subtree's quads.
uint64_t VXSpriteBatchNode::highestAtlasIndexInChild(VXSprite* sprite) {
    VXArray* children = sprite->children();
    if (!children || children->count() == 0) return sprite->atlasIndex();
    return highestAtlasIndexInChild(static_cast<VXSprite*>(children->lastObject()));
}

// Follows the first child down to a leaf, the start of the subtree's quads.
uint64_t VXSpriteBatchNode::lowestAtlasIndexInChild(VXSprite* sprite) {
    VXArray* children = sprite->children();
    if (!children || children->count() == 0) return sprite->atlasIndex();
    return lowestAtlasIndexInChild(spriteAt(children, 0));
}

uint64_t VXSpriteBatchNode::atlasIndexForChild(VXSprite* sprite, int64_t z) {
    VXNode* parent = sprite->parent();
    VXArray* siblings = parent->children();
    const uint64_t k = siblings->indexOfObject(sprite);
    // A first child, or a sprite not found among its siblings, has no previous sibling.
    VXSprite* previous = k > 0 && k < siblings->count() ? spriteAt(siblings, k - 1) : nullptr;
    // A direct child goes right after the previous sibling's whole subtree, or at 0 when it comes
    // first.
    if (parent == this) return previous ? highestAtlasIndexInChild(previous) + 1 : 0;
    auto* parentSprite = static_cast<VXSprite*>(parent);
    // A first child with z < 0 takes the parent's index, pushing the parent up; otherwise it goes
    // right after the parent.
    if (!previous) return z < 0 ? parentSprite->atlasIndex() : parentSprite->atlasIndex() + 1;
    // Same sign as the previous sibling: right after that sibling's subtree.
    if ((previous->zOrder() < 0) == (z < 0)) return highestAtlasIndexInChild(previous) + 1;
    // Signs differ: the sprite goes directly after its parent.
    return parentSprite->atlasIndex() + 1;
}

// Same order as updateAtlasIndex, but only renumbers; no quad moves. Returns the next free index;
// the batch node itself takes none.
uint64_t VXSpriteBatchNode::rebuildIndexInOrder(VXNode* node, uint64_t index) {
    VXArray* children = node->children();
    if (children) {
        for (VXObject* child : *children) {
            if (static_cast<VXNode*>(child)->zOrder() < 0) index = rebuildIndexInOrder(static_cast<VXNode*>(child), index);
        }
    }
    if (node != this) static_cast<VXSprite*>(node)->setAtlasIndex(index++);
    if (children) {
        for (VXObject* child : *children) {
            if (static_cast<VXNode*>(child)->zOrder() >= 0) index = rebuildIndexInOrder(static_cast<VXNode*>(child), index);
        }
    }
    return index;
}

// Tile-layer-facing.

void VXSpriteBatchNode::growAtlasFor(uint64_t index) {
    // Grows until index is inside the capacity and a free slot exists.
    while (index >= _textureAtlas->capacity() || _textureAtlas->capacity() == _textureAtlas->totalQuads()) {
        const uint64_t before = _textureAtlas->capacity();
        increaseAtlasCapacity();
        if (_textureAtlas->capacity() == before) return;  // at the limit: the atlas refuses the quad
    }
}

// Inserts the sprite's current quad, then updateTransform overwrites it with the recomputed one at
// once.
void VXSpriteBatchNode::insertQuadFromSprite(VXSprite* sprite, uint64_t index) {
    growAtlasFor(index);
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    const _vxV3F_C4B_T2F_Quad quad = sprite->quad();
    _textureAtlas->insertQuad(&quad, index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

// Reuses the quad slot at index; nothing is inserted.
void VXSpriteBatchNode::updateQuadFromSprite(VXSprite* sprite, uint64_t index) {
    growAtlasFor(index);
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

// z serves as the atlas index. With descendant indices [0, 2, 5] and z 3, the sprite goes to slot
// 2.
VXSpriteBatchNode* VXSpriteBatchNode::addSpriteWithoutQuad(VXSprite* sprite, uint64_t z, int64_t tag) {
    sprite->setAtlasIndex(z);
    uint64_t i = 0;
    while (i < _descendants->count() && spriteAt(_descendants, i)->atlasIndex() < z) ++i;
    _descendants->insertObject(sprite, i);
    VXNode::addChild(sprite, int64_t(z), tag);
    // Cleared so sortAllChildren does not rearrange quads the tile layer placed.
    _isReorderChildDirty = false;
    return this;
}

// Texture and blending.

VXTexture2D* VXSpriteBatchNode::texture() const { return _textureAtlas->texture(); }

void VXSpriteBatchNode::setTexture(VXTexture2D* texture) {
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void VXSpriteBatchNode::updateBlendFunc() {
    VXTexture2D* texture = _textureAtlas->texture();
    // For a premultiplied texture, _blendFunc is left as it was.
    if (!texture || !texture->hasPremultipliedAlpha()) _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void VXSpriteBatchNode::increaseAtlasCapacity() {
    // Grows by about a third: 0 to 1, 2 to 4, 29 to 40, never beyond kVXTextureAtlasMaxQuads.
    const uint64_t capacity = std::min((_textureAtlas->capacity() + 1) * 4 / 3, kVXTextureAtlasMaxQuads);
    _textureAtlas->resizeCapacity(capacity);
}
