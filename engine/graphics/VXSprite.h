#pragma once
// The textured-quad node: a rectangle of a texture (a whole image, a part of one, or a
// sprite-sheet frame stored rotated and trimmed), tinted by its colour and opacity,
// optionally flipped.
//
// Self-drawn, it keeps its quad in a vertex buffer of its own, sent again only when the
// quad changed, and draws it as one 4-vertex strip.
// Batched (a descendant of a VXSpriteBatchNode), it does no GL work: a change marks it
// dirty, and the batch node's draw has it recompute its quad and copy it into the
// shared atlas at its atlas index. Colour changes of a batched sprite go into the atlas
// at once. Neither path allocates per frame.
//
// Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXTextureProtocol.h"
#include "engine/graphics/vxQuadBuffers.h"
#include "engine/runtime/VXNodeRGBA.h"
#include "engine/base/VXTypes.h"
#include "platform/ImageDecoder.h"

class VXSpriteBatchNode;
class VXSpriteFrame;
class VXTexture2D;
class VXTextureAtlas;

/// The atlas index of a sprite that is in no atlas.
inline constexpr uint64_t kVXSpriteIndexNotInitialized = 0xFFFFFFFF;

class VXSprite : public VXNodeRGBA, public VXTextureProtocol {
    VX_CLASS(VXSprite)

public:
    /// No texture, empty rectangle.
    static VXSprite* node() { return vxCreate<VXSprite>(); }
    static VXSprite* spriteWithTexture(VXTexture2D* texture);
    /// rect in points.
    static VXSprite* spriteWithTexture(VXTexture2D* texture, CGRect rect);
    /// nullptr when the texture cache cannot load the file.
    static VXSprite* spriteWithFile(const std::string& filename);
    static VXSprite* spriteWithFile(const std::string& filename, CGRect rect);
    static VXSprite* spriteWithSpriteFrame(VXSpriteFrame* frame);
    /// A frame of the shared sprite-frame cache; an unknown name gives a sprite without texture.
    static VXSprite* spriteWithSpriteFrameName(const std::string& name);
    /// The texture is the cache's image under key.
    static VXSprite* spriteWithCGImage(const platform::CGImage* image, const std::string& key);
    /// Older name: a rectangle of the batch node's texture, attached to it.
    static VXSprite* spriteWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect);

    bool init() override;
    /// Designated. rect in points; rotated: stored turned by 90 degrees in the texture.
    virtual bool initWithTexture(VXTexture2D* texture, CGRect rect, bool rotated);
    bool initWithTexture(VXTexture2D* texture, CGRect rect);
    bool initWithTexture(VXTexture2D* texture);
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, CGRect rect);
    bool initWithSpriteFrame(VXSpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithCGImage(const platform::CGImage* image, const std::string& key);
    bool initWithBatchNode(VXSpriteBatchNode* batchNode, CGRect rect);

    // Texture rectangle and frames.
    void setTextureRect(CGRect rect);
    /// Sets the rectangle (points), the content size to untrimmedSize, the texture
    /// coordinates, the trimmed offset and (self-drawn) the quad's positions.
    virtual void setTextureRect(CGRect rect, bool rotated, CGSize untrimmedSize);
    void setVertexRect(CGRect rect) { _rect = rect; }
    /// The quad's texture coordinates for rect (points) in the batch's or the own texture.
    void setTextureCoords(CGRect rect);
    virtual void setDisplayFrame(VXSpriteFrame* frame);
    /// Shows frame index of the named animation of the shared animation cache; nothing when absent.
    void setDisplayFrameWithAnimationName(const std::string& animationName, int64_t frameIndex);
    bool isFrameDisplayed(VXSpriteFrame* frame) const;
    /// A new autoreleased frame of what is shown (lengths in pixels).
    VXSpriteFrame* displayFrame() const;
    /// Older name of displayFrame.
    VXSpriteFrame* displayedFrame() const { return displayFrame(); }
    void setFlipX(bool flipX);
    bool flipX() const { return _flipX; }
    void setFlipY(bool flipY);
    bool flipY() const { return _flipY; }

    // Batching: called by the batch node (and tile layers).
    /// nullptr detaches: out of the atlas, positions from the offset again.
    virtual void setBatchNode(VXSpriteBatchNode* batchNode);
    VXSpriteBatchNode* batchNode() const { return _batchNode; }
    VXTextureAtlas* textureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(VXTextureAtlas* atlas) { _textureAtlas = atlas; }
    /// kVXSpriteIndexNotInitialized when in no atlas.
    uint64_t atlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(uint64_t index) { _atlasIndex = index; }
    /// Whether the quad must be recomputed at the next batch draw.
    virtual bool dirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }
    _vxV3F_C4B_T2F_Quad quad() const { return _quad; }
    CGRect textureRect() const { return _rect; }
    bool textureRectRotated() const { return _rectRotated; }
    CGPoint offsetPosition() const { return _offsetPosition; }
    bool shouldBeHidden() const { return _shouldBeHidden; }
    void setDirtyRecursively(bool dirty);
    /// Marks this sprite and its sprite ancestors below the batch node for sorting.
    void setReorderChildDirtyRecursively();
    /// Batched: recomputes the quad into the atlas when dirty, then the children's.
    virtual void updateTransform();

    // Node overrides: a batched sprite marks itself dirty and keeps the atlas in step.
    void setPosition(CGPoint position) override;
    void setRotation(float rotation) override;
    void setRotationX(float rotation) override;
    void setRotationY(float rotation) override;
    void setSkewX(float skew) override;
    void setSkewY(float skew) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setScale(float scale) override;
    void setVertexZ(float z) override;
    void setAnchorPoint(CGPoint anchor) override;
    void setVisible(bool visible) override;
    using VXNode::addChild;
    /// Batched: the child's subtree must be sprites that fit the atlas, else it is refused (logged).
    void addChild(VXNode* child, int64_t z, int64_t tag) override;
    void reorderChild(VXNode* child, int64_t z) override;
    using VXNode::removeChild;
    void removeChild(VXNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void draw() override;

    // Colour: the quad's four vertex colours follow the displayed colour and opacity.
    void setColor(_vxColor3B color) override;
    void updateDisplayedColor(_vxColor3B parentColor) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    /// With premultiplied textures the opacity scales r, g and b too.
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // Texture and blending.
    VXTexture2D* texture() const override { return _texture.get(); }
    /// Ignored while batched (the batch's texture is drawn).
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { _blendFunc = blendFunc; }

    /// "<VXSprite = 0x… | Rect = (x,y,w,h) | tag = t | atlasIndex = i>"
    std::string description() const override;

protected:
    VXSprite();
    ~VXSprite() override;

    /// Writes the displayed colour into the quad (and into the atlas when batched).
    virtual void updateColor();
    /// Blend pair and opacity rule from the texture's alpha kind.
    void updateBlendFunc();

    VXTextureAtlas* _textureAtlas = nullptr;
    uint64_t _atlasIndex = kVXSpriteIndexNotInitialized;
    VXSpriteBatchNode* _batchNode = nullptr;
    CGAffineTransform _transformToBatch;
    bool _dirty = false;
    bool _recursiveDirty = false;
    bool _hasChildren = false;
    bool _shouldBeHidden = false;
    _vxBlendFunc _blendFunc;
    Ref<VXTexture2D> _texture;
    CGRect _rect;
    bool _rectRotated = false;
    CGPoint _offsetPosition;
    CGPoint _unflippedOffsetPositionFromCenter;
    _vxV3F_C4B_T2F_Quad _quad;
    VXQuadVertexBuffer _quadBuffer;  ///< the self-drawn quad's GL copy
    bool _opacityModifyRGB = true;
    bool _flipX = false;
    bool _flipY = false;

private:
    /// The transform setters' common tail.
    void markTransformChanged();
    /// Self-drawn quad positions from the offset and the rectangle size.
    void updateQuadVertices();
};
