/*
 * Draws many particle systems from one texture atlas. The factories run init through vxCreate.
 * addChild places a system by z order and gives it the atlas range right after the system before
 * it. reorderChild and removeChild move or close that system's quad range and then renumber every
 * system. visit applies the transform and draws the atlas directly, so the child nodes are never
 * visited. Each atlas index is the running sum of the totalParticles of the systems before it, so
 * a system's range covers its full capacity and not only its live particles.
 */
#include "engine/graphics/VXParticleBatchNode.h"

// Vexel
#include "engine/graphics/VXParticleSystem.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGridHook.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"
#include "platform/Log.h"

namespace {

// Used as the atlas capacity by the factory overloads that take no capacity.
constexpr uint64_t kDefaultCapacity = 500;

// The cast is unchecked; it relies on addChild admitting only particle systems into _children.
VXParticleSystem* systemAt(VXArray* children, uint64_t index) {
    return static_cast<VXParticleSystem*>(children->objectAtIndex(index));
}

}  // namespace

VXParticleBatchNode* VXParticleBatchNode::batchNodeWithTexture(VXTexture2D* texture) {
    return batchNodeWithTexture(texture, kDefaultCapacity);
}

VXParticleBatchNode* VXParticleBatchNode::batchNodeWithTexture(VXTexture2D* texture, uint64_t capacity) {
    return vxCreate<VXParticleBatchNode>(
        [&](VXParticleBatchNode& batch) { return batch.initWithTexture(texture, capacity); });
}

VXParticleBatchNode* VXParticleBatchNode::batchNodeWithFile(const std::string& imageFile) {
    return batchNodeWithFile(imageFile, kDefaultCapacity);
}

VXParticleBatchNode* VXParticleBatchNode::batchNodeWithFile(const std::string& imageFile, uint64_t capacity) {
    return vxCreate<VXParticleBatchNode>(
        [&](VXParticleBatchNode& batch) { return batch.initWithFile(imageFile, capacity); });
}

// Fails when the node cannot init or when no atlas can be made for the texture and capacity. The
// default pair is the premultiplied one; setTexture and updateBlendFunc later change its source
// factor for textures without premultiplied alpha.
bool VXParticleBatchNode::initWithTexture(VXTexture2D* texture, uint64_t capacity) {
    if (!VXNode::init()) return false;
    _textureAtlas = VXTextureAtlas::textureAtlasWithTexture(texture, capacity);
    if (!_textureAtlas) {
        logLine("VXParticleBatchNode: cannot make an atlas of %llu quads", static_cast<unsigned long long>(capacity));
        return false;
    }
    _children = VXArray::arrayWithCapacity(capacity);
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    return true;
}

bool VXParticleBatchNode::initWithFile(const std::string& imageFile, uint64_t capacity) {
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(imageFile);
    // Short-circuits, so a texture the cache cannot load skips initWithTexture and answers false.
    return texture && initWithTexture(texture, capacity);
}

VXParticleBatchNode::VXParticleBatchNode() = default;
VXParticleBatchNode::~VXParticleBatchNode() = default;

// Drawing.

void VXParticleBatchNode::visit() {
    // An invisible batch skips everything. The grid hook wraps both the transform and the draw,
    // and popMatrix undoes the pushMatrix.
    if (!_visible) return;
    pushMatrix();
    const Ref<VXGridHook> grid = gridBeforeDraw(true);
    transform();
    draw();
    gridAfterDraw(grid.get());
    popMatrix();
}

void VXParticleBatchNode::draw() {
    // Nothing is drawn while the atlas holds no quads or no shader is set. Otherwise a single
    // drawQuads call covers the ranges of all children.
    if (_textureAtlas->totalQuads() == 0 || !_shaderProgram) return;
    glStateEnable(uint32_t(_glServerState));
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    _textureAtlas->drawQuads();
}

// Children.

void VXParticleBatchNode::addChild(VXNode* child, int64_t z, int64_t tag) {
    // The checks run in order: not a particle system, already parented, then too large. Each one
    // logs and returns without touching the atlas.
    auto* system = dynamic_cast<VXParticleSystem*>(child);
    if (!system) {
        if (child) logLine("VXParticleBatchNode: refusing %s: only particle systems can be batched", child->description().c_str());
        return;
    }
    if (system->parent()) {
        logLine("VXParticleBatchNode: child %s already has a parent", system->description().c_str());
        return;
    }
    // This counts the system's capacity (totalParticles), not its live particles. A system of 500
    // is refused when that would take the atlas past kVXTextureAtlasMaxQuads.
    if (_textureAtlas->totalQuads() + system->totalParticles() > kVXTextureAtlasMaxQuads) {
        logLine("VXParticleBatchNode: refusing %s: a batch holds at most %llu quads", system->description().c_str(),
                static_cast<unsigned long long>(kVXTextureAtlasMaxQuads));
        return;
    }
    // Only the first child's blend pair is taken; later children keep whatever pair the batch
    // already has.
    if (_children->count() == 0) setBlendFunc(system->blendFunc());

    // Example: A at index 0 has atlasIndex 0 and 300 particles; B inserted at index 1 gets
    // atlasIndex 300. A child at index 0 starts at 0.
    const uint64_t index = addChildHelper(system, z, tag);
    uint64_t atlasIndex = 0;
    if (index > 0) {
        VXParticleSystem* previous = systemAt(_children, index - 1);
        atlasIndex = previous->atlasIndex() + previous->totalParticles();
    }
    insertChild(system, atlasIndex);
    system->setBatchNode(this);
}

uint64_t VXParticleBatchNode::addChildHelper(VXParticleSystem* child, int64_t z, int64_t tag) {
    // Creates a small array when _children is still null.
    if (!_children) _children = VXArray::arrayWithCapacity(4);
    // Because the search uses a strict greater-than, a child of equal z goes after its siblings,
    // keeping arrival order.
    const uint64_t index = searchNewPositionInChildrenForZ(z);
    _children->insertObject(child, index);
    child->setTag(tag);
    child->_setZOrder(z);
    child->setParent(this);
    // A child added to a running batch is entered at once, since no later onEnter of the batch
    // will reach it.
    if (_isRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    return index;
}

// When the atlas is too small it grows to exactly total + amount, and the newest amount slots are
// filled with empty quads. Example: capacity 500, total 400, amount 200 grows to 600 and fills
// slots 400 to 599. Quads from index onward then shift up by amount, and the renumbering
// recomputes every child's index from the array.
void VXParticleBatchNode::insertChild(VXParticleSystem* child, uint64_t index) {
    child->setAtlasIndex(index);
    const uint64_t amount = child->totalParticles();
    const uint64_t total = _textureAtlas->totalQuads();
    if (total + amount > _textureAtlas->capacity()) {
        increaseAtlasCapacityTo(total + amount);
        _textureAtlas->fillWithEmptyQuadsFromIndex(_textureAtlas->capacity() - amount, amount);
    }
    // Make room unless the child's range is appended at the end.
    if (index != total) _textureAtlas->moveQuadsFromIndex(index, index + amount);
    _textureAtlas->increaseTotalQuadsWith(amount);
    updateAllAtlasIndexes();
}

// Does nothing for a non-member or an unchanged z. With a single child only the z is stored.
void VXParticleBatchNode::reorderChild(VXNode* child, int64_t z) {
    auto* system = dynamic_cast<VXParticleSystem*>(child);
    if (!system || !_children->containsObject(system) || z == system->zOrder()) return;
    if (_children->count() > 1) {
        uint64_t oldIndex = 0, newIndex = 0;
        getCurrentIndex(&oldIndex, &newIndex, system, z);
        if (oldIndex != newIndex) {
            // Holds the system so removing it from the array cannot free it before reinsertion.
            Ref<VXParticleSystem> keep(system);
            _children->removeObjectAtIndex(oldIndex);
            _children->insertObject(system, newIndex);
            // The old range is read before renumbering overwrites it. Example: A(z0,100),
            // B(z1,50), C(z2,70) with A moved to z5 gives B, C, A at 0, 50, 120, so A's 100 quads
            // move from 0 to 120.
            const uint64_t oldAtlasIndex = system->atlasIndex();
            updateAllAtlasIndexes();
            _textureAtlas->moveQuadsFromIndex(oldAtlasIndex, system->totalParticles(), system->atlasIndex());
            // Rewrites the system's quads in its new range.
            system->updateWithNoTime();
        }
    }
    system->_setZOrder(z);
}

// newIndex is the first child whose z exceeds the target, or the count when none does. It is then
// lowered by one if the child sits before that place, because removing the child first shifts the
// later entries down. Example: A(0), B(1), C(2) with A moving to z5 gives old 0 and new 2.
void VXParticleBatchNode::getCurrentIndex(uint64_t* oldIndex, uint64_t* newIndex, VXNode* child, int64_t z) {
    bool foundCurrent = false, foundNew = false;
    const uint64_t count = _children->count();
    bool childBeforePlace = false;
    for (uint64_t i = 0; i < count; ++i) {
        auto* node = static_cast<VXNode*>(_children->objectAtIndex(i));
        if (!foundNew && node->zOrder() > z) {
            *newIndex = i;
            foundNew = true;
        }
        if (node == child) {
            *oldIndex = i;
            foundCurrent = true;
            if (!foundNew) childBeforePlace = true;
        }
        if (foundCurrent && foundNew) break;
    }
    if (!foundNew) *newIndex = count;
    // The child's own slot disappears when it moves from before its new place.
    if (childBeforePlace) *newIndex -= 1;
}

// Ties go after existing children of the same z.
uint64_t VXParticleBatchNode::searchNewPositionInChildrenForZ(int64_t z) {
    const uint64_t count = _children->count();
    for (uint64_t i = 0; i < count; ++i) {
        if (static_cast<VXNode*>(_children->objectAtIndex(i))->zOrder() > z) return i;
    }
    return count;
}

void VXParticleBatchNode::removeChild(VXNode* child, bool cleanup) {
    auto* system = dynamic_cast<VXParticleSystem*>(child);
    if (!system || !_children || !_children->containsObject(system)) return;
    // The node removal may drop the last reference; the atlas work below still needs the child.
    Ref<VXParticleSystem> keep(system);
    // The node removal runs before the atlas work. The child's atlasIndex and totalParticles still
    // describe its old range at that point.
    VXNode::removeChild(system, cleanup);
    _textureAtlas->removeQuadsAtIndex(system->atlasIndex(), system->totalParticles());
    // Blanks the trailing slots that the shift left behind. Example: A(0,100) and B(100,50) with A
    // removed leaves B's quads at 0, and the slots from the new total on are cleared.
    _textureAtlas->fillWithEmptyQuadsFromIndex(_textureAtlas->totalQuads(), system->totalParticles());
    system->setBatchNode(nullptr);
    updateAllAtlasIndexes();
}

void VXParticleBatchNode::removeChildAtIndex(uint64_t index, bool cleanup) {
    // An index out of range is ignored.
    if (index < _children->count()) removeChild(systemAt(_children, index), cleanup);
}

void VXParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Each child is detached from the batch while _children still holds it, before the node
    // removal empties the array.
    for (VXObject* child : *_children) static_cast<VXParticleSystem*>(child)->setBatchNode(nullptr);
    VXNode::removeAllChildrenWithCleanup(cleanup);
    _textureAtlas->removeAllQuads();
}

// Example: capacities 100, 50 and 70 in child order give atlas indexes 0, 100 and 150.
void VXParticleBatchNode::updateAllAtlasIndexes() {
    uint64_t index = 0;
    for (VXObject* child : *_children) {
        auto* system = static_cast<VXParticleSystem*>(child);
        system->setAtlasIndex(index);
        index += system->totalParticles();
    }
}

// An index at or past capacity is ignored. Only the x and y of the four corners are zeroed;
// colours and texture coordinates stay.
void VXParticleBatchNode::disableParticle(uint64_t particleIndex) {
    if (particleIndex >= _textureAtlas->capacity()) return;
    _vxV3F_C4B_T2F_Quad& quad = _textureAtlas->quads()[particleIndex];
    quad.tl.vertices.x = quad.tl.vertices.y = 0;
    quad.bl.vertices.x = quad.bl.vertices.y = 0;
    quad.tr.vertices.x = quad.tr.vertices.y = 0;
    quad.br.vertices.x = quad.br.vertices.y = 0;
}

// Logs and answers false when resizeCapacity fails, leaving the atlas as it was.
bool VXParticleBatchNode::increaseAtlasCapacityTo(uint64_t quantity) {
    if (_textureAtlas->resizeCapacity(quantity)) return true;
    logLine("VXParticleBatchNode: cannot grow the atlas to %llu quads", static_cast<unsigned long long>(quantity));
    return false;
}

// Texture and blending.

VXTexture2D* VXParticleBatchNode::texture() const { return _textureAtlas->texture(); }

// Only the untouched default pair is adjusted, so a pair a child or caller set is kept.
void VXParticleBatchNode::setTexture(VXTexture2D* texture) {
    _textureAtlas->setTexture(texture);
    if (texture && !texture->hasPremultipliedAlpha() && _blendFunc == _vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA})
        _blendFunc.src = GL_SRC_ALPHA;
}

// Unlike setTexture, this overwrites any pair when the texture is not premultiplied, and leaves
// the pair alone otherwise.
void VXParticleBatchNode::updateBlendFunc() {
    VXTexture2D* texture = _textureAtlas->texture();
    if (texture && !texture->hasPremultipliedAlpha()) _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// Replaces the atlas without renumbering children or copying quads.
void VXParticleBatchNode::setTextureAtlas(VXTextureAtlas* atlas) { _textureAtlas = atlas; }
