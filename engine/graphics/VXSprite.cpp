/*
 * Builds the textured quad node. Each init that reaches a texture goes through
 * initWithTexture(texture, rect, rotated), which sets defaults, then the texture and rectangle.
 * setTextureRect derives content size, vertex rectangle, texture coordinates and the offset of the
 * trimmed rectangle; an unbatched sprite writes its local quad vertices at once, while a batched
 * one only marks itself dirty, and updateTransform later writes transformed vertices into the
 * batch node's texture atlas. Transform setters go through markTransformChanged and colour setters
 * through updateColor. An unbatched draw first tries to queue its quad with neighbouring nodes
 * that share program, texture and blending, else draws it itself.
 */
#include "engine/graphics/VXSprite.h"

// STD
#include <cassert>
#include <cstdio>
#include <utility>

// Vexel
#include "engine/graphics/VXAnimation.h"
#include "engine/graphics/VXAnimationCache.h"
#include "engine/graphics/VXAnimationFrame.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/vxQuadBatch.h"
#include "engine/graphics/vxQuadBuffers.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/Log.h"

namespace {

// A missing texture counts as GL name 0, so two missing textures compare equal.
GLuint nameOf(const VXTexture2D* texture) { return texture ? texture->name() : 0; }

void setQuadColor(_vxV3F_C4B_T2F_Quad& quad, _vxColor4B color) {
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
}

}  // namespace

VXSprite::VXSprite() = default;
VXSprite::~VXSprite() = default;

// Creation.

VXSprite* VXSprite::spriteWithTexture(VXTexture2D* texture) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithTexture(texture); });
}

VXSprite* VXSprite::spriteWithTexture(VXTexture2D* texture, CGRect rect) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithTexture(texture, rect); });
}

VXSprite* VXSprite::spriteWithFile(const std::string& filename) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithFile(filename); });
}

VXSprite* VXSprite::spriteWithFile(const std::string& filename, CGRect rect) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithFile(filename, rect); });
}

VXSprite* VXSprite::spriteWithSpriteFrame(VXSpriteFrame* frame) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithSpriteFrame(frame); });
}

VXSprite* VXSprite::spriteWithSpriteFrameName(const std::string& name) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithSpriteFrameName(name); });
}

VXSprite* VXSprite::spriteWithCGImage(const platform::CGImage* image, const std::string& key) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithCGImage(image, key); });
}

VXSprite* VXSprite::spriteWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect) {
    return vxCreate<VXSprite>([&](VXSprite& s) { return s.initWithBatchNode(batchNode, rect); });
}

// No texture and an empty rectangle: nothing shows until a texture and rectangle are set.
bool VXSprite::init() { return initWithTexture(nullptr, CGRectZero); }

bool VXSprite::initWithTexture(VXTexture2D* texture, CGRect rect, bool rotated) {
    if (!VXNode::init()) return false;
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor));
    // A sprite starts unbatched and clean; setBatchNode below settles the atlas state.
    _dirty = _recursiveDirty = false;
    _opacityModifyRGB = true;
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    _flipX = _flipY = false;
    setAnchorPoint(CGPointMake(0.5, 0.5));
    _offsetPosition = CGPointZero;
    _hasChildren = false;
    _quad = {};
    // The quad is zeroed first, then every vertex is made opaque white.
    setQuadColor(_quad, {255, 255, 255, 255});
    // The texture must come before the rectangle, because setTextureCoords needs its pixel size;
    // with no texture the coordinates stay zero. setTexture also picks the blend function and
    // opacityModifyRGB from the texture's premultiplied flag.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Resets the atlas index and writes the local quad vertices.
    setBatchNode(nullptr);
    return true;
}

bool VXSprite::initWithTexture(VXTexture2D* texture, CGRect rect) { return initWithTexture(texture, rect, false); }

bool VXSprite::initWithTexture(VXTexture2D* texture) {
    const CGSize size = texture ? texture->contentSize() : CGSizeZero;
    // The whole texture, at its content size in points.
    return initWithTexture(texture, CGRectMake(0, 0, size.width, size.height));
}

bool VXSprite::initWithFile(const std::string& filename) {
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(filename);
    // When the cache yields no texture the sprite is not initialised at all.
    return texture && initWithTexture(texture);
}

bool VXSprite::initWithFile(const std::string& filename, CGRect rect) {
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(filename);
    return texture && initWithTexture(texture, rect);
}

bool VXSprite::initWithSpriteFrame(VXSpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->texture(), frame->rect())) return false;
    // Applies what the plain init lacked: the frame's offset, rotation and original (untrimmed)
    // size.
    setDisplayFrame(frame);
    return true;
}

bool VXSprite::initWithSpriteFrameName(const std::string& name) {
    VXSpriteFrame* frame = VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (frame) return initWithSpriteFrame(frame);
    logLine("VXSprite: no sprite frame '%s'", name.c_str());
    // A missing frame is logged and yields an empty sprite, and the result is init's.
    return init();
}

bool VXSprite::initWithCGImage(const platform::CGImage* image, const std::string& key) {
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addCGImage(image, key);
    return texture && initWithTexture(texture);
}

bool VXSprite::initWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect) {
    // The texture comes from the batch node, and only then is the sprite attached to it.
    if (!batchNode || !initWithTexture(batchNode->texture(), rect)) return false;
    setBatchNode(batchNode);
    return true;
}

// Texture rectangle and frames.

void VXSprite::setTextureRect(CGRect rect) { setTextureRect(rect, false, rect.size); }

void VXSprite::setTextureRect(CGRect rect, bool rotated, CGSize untrimmedSize) {
    _rectRotated = rotated;
    // Order matters: the offset below reads _rect as setVertexRect leaves it and the new content
    // size.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CGPoint relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flipX) relativeOffset.x = -relativeOffset.x;
    if (_flipY) relativeOffset.y = -relativeOffset.y;
    // Centres the trimmed rectangle in the untrimmed size, shifted by the frame offset: content
    // 100 by 80, rectangle 60 by 40 and offset (5, 0) give (25, 20), or (15, 20) when flipped on
    // x.
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2;

    // A batched sprite's quad is written by the batch node's draw.
    if (_batchNode)
        setDirty(true);
    else
        updateQuadVertices();
}

void VXSprite::updateQuadVertices() {
    // Local vertices, offset only; an unbatched sprite gets its node transform at draw time.
    const auto x1 = float(_offsetPosition.x);
    const auto y1 = float(_offsetPosition.y);
    const float x2 = x1 + float(_rect.size.width);
    const float y2 = y1 + float(_rect.size.height);
    _quad.bl.vertices = {x1, y1, 0};
    _quad.br.vertices = {x2, y1, 0};
    _quad.tl.vertices = {x1, y2, 0};
    _quad.tr.vertices = {x2, y2, 0};
}

void VXSprite::setTextureCoords(CGRect rect) {
    // A batched sprite samples the atlas texture, not its own.
    VXTexture2D* texture = _batchNode ? _textureAtlas->texture() : _texture.get();
    if (!texture) return;
    // The rectangle is in points and the coordinates in pixels: x 10 at scale 2 on a 256-pixel
    // texture gives u = 20 / 256.
    const double f = vxContentScaleFactor();
    const double x = rect.origin.x * f, y = rect.origin.y * f;
    const double w = rect.size.width * f, h = rect.size.height * f;
    const auto W = double(texture->pixelsWide());
    const auto H = double(texture->pixelsHigh());

    if (_rectRotated) {
        // Stored turned clockwise: the rectangle's width runs down the texture's v axis.
        auto left = float(x / W), right = float((x + h) / W);
        auto top = float(y / H), bottom = float((y + w) / H);
        if (_flipX) std::swap(top, bottom);
        if (_flipY) std::swap(left, right);
        // Going up the quad moves along u and going right moves along v, undoing the clockwise
        // turn.
        _quad.bl.texCoords = {left, top};
        _quad.br.texCoords = {left, bottom};
        _quad.tl.texCoords = {right, top};
        _quad.tr.texCoords = {right, bottom};
    } else {
        auto left = float(x / W), right = float((x + w) / W);
        auto top = float(y / H), bottom = float((y + h) / H);
        if (_flipX) std::swap(left, right);
        if (_flipY) std::swap(top, bottom);
        // v grows downward in the texture rectangle, so the quad's bottom vertices take the larger
        // v.
        _quad.bl.texCoords = {left, bottom};
        _quad.br.texCoords = {right, bottom};
        _quad.tl.texCoords = {left, top};
        _quad.tr.texCoords = {right, top};
    }
}

void VXSprite::setDisplayFrame(VXSpriteFrame* frame) {
    if (!frame) return;
    _unflippedOffsetPositionFromCenter = frame->offset();
    VXTexture2D* texture = frame->texture();
    // The texture is replaced only when the GL name differs, which keeps the blend function of a
    // same-texture frame.
    if (nameOf(texture) != nameOf(_texture.get())) setTexture(texture);
    _rectRotated = frame->rotated();
    // Passing the frame's original size keeps trimmed frames placed within their untrimmed bounds.
    setTextureRect(frame->rect(), _rectRotated, frame->originalSize());
}

void VXSprite::setDisplayFrameWithAnimationName(const std::string& animationName, int64_t frameIndex) {
    VXAnimation* animation = VXAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (!animation) {
        logLine("VXSprite: no animation '%s'", animationName.c_str());
        return;
    }
    VXArray* frames = animation->frames();
    // Negative indices are refused before the cast to unsigned, which would turn them huge.
    if (!frames || frameIndex < 0 || uint64_t(frameIndex) >= frames->count()) {
        logLine("VXSprite: animation '%s' has no frame %lld", animationName.c_str(), static_cast<long long>(frameIndex));
        return;
    }
    setDisplayFrame(static_cast<VXAnimationFrame*>(frames->objectAtIndex(uint64_t(frameIndex)))->spriteFrame());
}

bool VXSprite::isFrameDisplayed(VXSpriteFrame* frame) const {
    // Rotation and original size are not compared: two frames differing only in those count as
    // displayed.
    return frame && frame->rect() == _rect && nameOf(frame->texture()) == nameOf(_texture.get()) &&
           frame->offset() == _unflippedOffsetPositionFromCenter;
}

VXSpriteFrame* VXSprite::displayFrame() const {
    // Builds a new frame in pixels from the point values: a 50-point-wide rectangle at scale 2
    // becomes 100 pixels.
    const double f = vxContentScaleFactor();
    return VXSpriteFrame::frameWithTexture(
        _texture.get(),
        CGRectMake(_rect.origin.x * f, _rect.origin.y * f, _rect.size.width * f, _rect.size.height * f), _rectRotated,
        CGPointMake(_unflippedOffsetPositionFromCenter.x * f, _unflippedOffsetPositionFromCenter.y * f),
        CGSizeMake(_contentSize.width * f, _contentSize.height * f));
}

void VXSprite::setFlipX(bool flipX) {
    // An unchanged flag returns early, so the texture coordinates and offset are not recomputed
    // for nothing.
    if (_flipX == flipX) return;
    _flipX = flipX;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

void VXSprite::setFlipY(bool flipY) {
    if (_flipY == flipY) return;
    _flipY = flipY;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

// Batching.

void VXSprite::setBatchNode(VXSpriteBatchNode* batchNode) {
    // Joining a batch resets the batch transform; leaving one drops the atlas index and dirty
    // flags and writes local vertices for the standalone draw.
    _batchNode = batchNode;
    if (batchNode) {
        _transformToBatch = CGAffineTransformIdentity;
        _textureAtlas = batchNode->textureAtlas();
    } else {
        _atlasIndex = kVXSpriteIndexNotInitialized;
        _textureAtlas = nullptr;
        _dirty = _recursiveDirty = false;
        updateQuadVertices();
    }
}

void VXSprite::setDirtyRecursively(bool dirty) {
    _recursiveDirty = _dirty = dirty;
    // Only sprite children are descended into; other node children are skipped.
    if (!_hasChildren) return;
    for (VXObject* child : *_children) {
        if (auto* sprite = dynamic_cast<VXSprite*>(child)) sprite->setDirtyRecursively(true);
    }
}

void VXSprite::setReorderChildDirtyRecursively() {
    // Already flagged means this walk was done, so the walk up runs once per change.
    if (_isReorderChildDirty) return;
    _isReorderChildDirty = true;
    // Every sprite between this one and the batch node must sort again.
    for (VXNode* node = _parent; node && node != _batchNode; node = node->parent()) {
        assert(dynamic_cast<VXSprite*>(node));
        static_cast<VXSprite*>(node)->_isReorderChildDirty = true;
    }
}

void VXSprite::updateTransform() {
    // Only batched sprites are transformed this way; unbatched ones use the node transform at draw
    // time.
    assert(_batchNode);
    if (dirty()) {
        auto* parentSprite = (_parent && _parent != _batchNode) ? static_cast<VXSprite*>(_parent) : nullptr;
        // An invisible sprite, or one under a hidden parent sprite, collapses its quad to a point
        // so the atlas draws nothing.
        if (!_visible || (parentSprite && parentSprite->_shouldBeHidden)) {
            _quad.bl.vertices = _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices = {0, 0, 0};
            _shouldBeHidden = true;
        } else {
            _shouldBeHidden = false;
            // The parent is updated before its children recurse, so its batch transform is already
            // current here.
            _transformToBatch = parentSprite
                                    ? CGAffineTransformConcat(nodeToParentTransform(), parentSprite->_transformToBatch)
                                    : nodeToParentTransform();
            const auto a = float(_transformToBatch.a), b = float(_transformToBatch.b);
            const auto c = float(_transformToBatch.c), d = float(_transformToBatch.d);
            const auto tx = float(_transformToBatch.tx), ty = float(_transformToBatch.ty);
            const auto x1 = float(_offsetPosition.x), y1 = float(_offsetPosition.y);
            const float x2 = x1 + float(_rect.size.width), y2 = y1 + float(_rect.size.height);
            const float z = _vertexZ;
            // Applies the affine transform x' = a·x + c·y + tx, y' = b·x + d·y + ty to each
            // corner, with z from the vertex z.
            _quad.bl.vertices = {a * x1 + c * y1 + tx, b * x1 + d * y1 + ty, z};
            _quad.br.vertices = {a * x2 + c * y1 + tx, b * x2 + d * y1 + ty, z};
            _quad.tl.vertices = {a * x1 + c * y2 + tx, b * x1 + d * y2 + ty, z};
            _quad.tr.vertices = {a * x2 + c * y2 + tx, b * x2 + d * y2 + ty, z};
        }
        // Written to the atlas at this sprite's index only when an atlas is attached.
        if (_textureAtlas) _textureAtlas->updateQuad(&_quad, _atlasIndex);
        _recursiveDirty = _dirty = false;
    }
    // Children are visited even when this sprite was clean, since they may be dirty themselves.
    if (_hasChildren) {
        for (VXObject* child : *_children) static_cast<VXSprite*>(child)->updateTransform();
    }
}

// Node overrides.

void VXSprite::markTransformChanged() {
    // Unbatched sprites need no mark, and an already dirty sprite returns before walking its
    // children again.
    if (!_batchNode || _recursiveDirty) return;
    _recursiveDirty = _dirty = true;
    if (_hasChildren) setDirtyRecursively(true);
}

void VXSprite::setPosition(CGPoint position) {
    VXNode::setPosition(position);
    markTransformChanged();
}

void VXSprite::setRotation(float rotation) {
    VXNode::setRotation(rotation);
    markTransformChanged();
}

void VXSprite::setRotationX(float rotation) {
    VXNode::setRotationX(rotation);
    markTransformChanged();
}

void VXSprite::setRotationY(float rotation) {
    VXNode::setRotationY(rotation);
    markTransformChanged();
}

void VXSprite::setSkewX(float skew) {
    VXNode::setSkewX(skew);
    markTransformChanged();
}

void VXSprite::setSkewY(float skew) {
    VXNode::setSkewY(skew);
    markTransformChanged();
}

void VXSprite::setScaleX(float scale) {
    VXNode::setScaleX(scale);
    markTransformChanged();
}

void VXSprite::setScaleY(float scale) {
    VXNode::setScaleY(scale);
    markTransformChanged();
}

void VXSprite::setScale(float scale) {
    VXNode::setScale(scale);
    markTransformChanged();
}

void VXSprite::setVertexZ(float z) {
    VXNode::setVertexZ(z);
    markTransformChanged();
}

void VXSprite::setAnchorPoint(CGPoint anchor) {
    VXNode::setAnchorPoint(anchor);
    markTransformChanged();
}

void VXSprite::setVisible(bool visible) {
    VXNode::setVisible(visible);
    markTransformChanged();
}

void VXSprite::addChild(VXNode* child, int64_t z, int64_t tag) {
    if (!child) return;
    if (_batchNode) {
        // The node tree refuses (and logs) a child that has a parent; the atlas must not take it first.
        if (child->parent()) return VXNode::addChild(child, z, tag);
        // A subtree the batch node cannot take is dropped silently: no atlas entry and no child.
        if (!_batchNode->canTakeSubtree(child)) return;
        _batchNode->appendChild(static_cast<VXSprite*>(child));
        if (!_isReorderChildDirty) setReorderChildDirtyRecursively();
    }
    VXNode::addChild(child, z, tag);
    // Set after the node tree accepts the child; the batched walks read this flag to skip
    // children.
    _hasChildren = true;
}

void VXSprite::reorderChild(VXNode* child, int64_t z) {
    // A null child or an unchanged z does nothing.
    if (!child || z == child->zOrder()) return;
    if (_batchNode && !_isReorderChildDirty) {
        setReorderChildDirtyRecursively();
        _batchNode->reorderBatch(true);
    }
    VXNode::reorderChild(child, z);
}

void VXSprite::removeChild(VXNode* child, bool cleanup) {
    // Only this sprite's own children are removed, and from the atlas first, while the child is
    // still attached.
    if (!child || child->parent() != this) return;
    if (_batchNode) _batchNode->removeSpriteFromAtlas(static_cast<VXSprite*>(child));
    VXNode::removeChild(child, cleanup);
    // Recomputed from the real count, since other children may remain.
    _hasChildren = childrenCount() != 0;
}

void VXSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (_batchNode && _children) {
        // Each child leaves the atlas before the node tree lets go of it.
        for (VXObject* child : *_children) _batchNode->removeSpriteFromAtlas(static_cast<VXSprite*>(child));
    }
    VXNode::removeAllChildrenWithCleanup(cleanup);
    _hasChildren = false;
}

void VXSprite::sortAllChildren() {
    // Sorts only when flagged; batched sprites pass the sort down to their children.
    if (!_isReorderChildDirty) return;
    VXNode::sortAllChildren();
    if (_batchNode && _children) {
        for (VXObject* child : *_children) static_cast<VXSprite*>(child)->sortAllChildren();
    }
}

void VXSprite::draw() {
    assert(!_batchNode && "a batched sprite is drawn by its batch node");
    // Without a shader program nothing is drawn.
    if (!_shaderProgram) return;
    // Drawn with the lone nodes around it that share texture, blend and program.
    if (vxQueueQuads(_shaderProgram.get(), nameOf(_texture.get()), _blendFunc, &_quad, 1, false)) return;
    glStateEnable(uint32_t(_glServerState));
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    glStateBindTexture2D(nameOf(_texture.get()));
    _quadBuffer.bind(_quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++__vxNumberOfDraws;
}

// Colour.

void VXSprite::setColor(_vxColor3B color) {
    VXNodeRGBA::setColor(color);
    updateColor();
}

void VXSprite::updateDisplayedColor(_vxColor3B parentColor) {
    VXNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void VXSprite::setOpacity(uint8_t opacity) {
    VXNodeRGBA::setOpacity(opacity);
    updateColor();
}

void VXSprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    VXNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void VXSprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

void VXSprite::updateColor() {
    // The displayed colour and opacity already include those inherited from parents.
    _vxColor4B color{_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    if (_opacityModifyRGB) {
        // Premultiplied textures: the colour carries the opacity too.
        const float k = float(_displayedOpacity) / 255.0f;
        color.r = uint8_t(float(color.r) * k);
        color.g = uint8_t(float(color.g) * k);
        color.b = uint8_t(float(color.b) * k);
    }
    setQuadColor(_quad, color);
    if (!_batchNode) return;
    // A sprite with an atlas slot updates it now; one without is marked dirty, so updateTransform
    // writes it later.
    if (_atlasIndex != kVXSpriteIndexNotInitialized)
        _textureAtlas->updateQuad(&_quad, _atlasIndex);
    else
        _dirty = true;
}

// Texture and blending.

void VXSprite::setTexture(VXTexture2D* texture) {
    // Batched sprites keep the atlas texture, and the same pointer changes nothing.
    if (_batchNode || texture == _texture.get()) return;
    _texture = texture;
    updateBlendFunc();
}

void VXSprite::updateBlendFunc() {
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    // Premultiplied textures blend with GL_ONE, straight ones with GL_SRC_ALPHA; opacityModifyRGB
    // follows, and recolours the quad when it changes.
    _blendFunc = premultiplied ? _vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} : _vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    setOpacityModifyRGB(premultiplied);
}

std::string VXSprite::description() const {
    // Text past 191 characters is cut off by snprintf rather than overflowing.
    char text[192];
    std::snprintf(text, sizeof text, "<%s = %p | Rect = (%.2f,%.2f,%.2f,%.2f) | tag = %ld | atlasIndex = %ld>",
                  className(), static_cast<const void*>(this), _rect.origin.x, _rect.origin.y, _rect.size.width,
                  _rect.size.height, static_cast<long>(_tag), static_cast<long>(_atlasIndex));
    return text;
}
