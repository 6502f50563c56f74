#pragma once
// A named rectangle of a texture: possibly stored rotated by 90 degrees clockwise
// (its width then runs along the texture's v axis) and trimmed, with the offset of the
// trimmed rectangle's centre from the untrimmed image's centre. Every length is kept in
// pixels and in points (pixels / content scale factor, applied when the frame is made
// and by the setters that say so).
//
// A frame holds either its texture or only the texture's file name; texture() then asks
// the shared texture cache, so sheets load their image only when a sprite first shows
// one of their frames. Director's thread.

// STD
#include <string>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

class VXTexture2D;

class VXSpriteFrame : public VXObject {
    VX_CLASS(VXSpriteFrame)

public:
    /// rect in points; not rotated, no offset, untrimmed size = rect size.
    static VXSpriteFrame* frameWithTexture(VXTexture2D* texture, CGRect rect);
    static VXSpriteFrame* frameWithTextureFilename(const std::string& filename, CGRect rect);
    /// Lengths in pixels.
    static VXSpriteFrame* frameWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                           CGSize originalSize);
    static VXSpriteFrame* frameWithTextureFilename(const std::string& filename, CGRect rectInPixels, bool rotated,
                                                   CGPoint offset, CGSize originalSize);

    bool initWithTexture(VXTexture2D* texture, CGRect rect);
    bool initWithTextureFilename(const std::string& filename, CGRect rect);
    bool initWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset, CGSize originalSize);
    bool initWithTextureFilename(const std::string& filename, CGRect rectInPixels, bool rotated, CGPoint offset,
                                 CGSize originalSize);

    /// The held texture, else the shared texture cache's image of the file name (not kept), else nullptr.
    VXTexture2D* texture() const;
    void setTexture(VXTexture2D* texture);
    /// Empty when the frame was made from a texture.
    const std::string& textureFilename() const { return _textureFilename; }

    /// Points; also sets the pixel rectangle.
    CGRect rect() const { return _rect; }
    void setRect(CGRect rect);
    /// Pixels; also sets the point rectangle.
    CGRect rectInPixels() const { return _rectInPixels; }
    void setRectInPixels(CGRect rectInPixels);
    /// Points; also sets the pixel offset.
    CGPoint offset() const { return _offset; }
    void setOffset(CGPoint offset);
    /// Pixels; also sets the point offset.
    CGPoint offsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(CGPoint offsetInPixels);
    /// Points; sets only this field.
    CGSize originalSize() const { return _originalSize; }
    void setOriginalSize(CGSize size) { _originalSize = size; }
    /// Pixels; sets only this field.
    CGSize originalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(CGSize size) { _originalSizeInPixels = size; }
    bool rotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }

    /// A new autoreleased frame with the same file name, pixel values, flag and texture.
    VXSpriteFrame* copy() const;

    /// "<VXSpriteFrame = 0x… | Texture=file, Rect = (x,y,w,h)> rotated:0 offset=(x,y)"
    std::string description() const override;

protected:
    VXSpriteFrame();
    ~VXSpriteFrame() override;

private:
    CGRect _rect;
    CGRect _rectInPixels;
    bool _rotated = false;
    CGPoint _offset;
    CGPoint _offsetInPixels;
    CGSize _originalSize;
    CGSize _originalSizeInPixels;
    Ref<VXTexture2D> _texture;
    std::string _textureFilename;
};
