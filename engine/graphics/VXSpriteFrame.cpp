/*
 * Builds sprite frames and keeps each length in two units: the full initialisers take pixels, and
 * point values are derived by dividing by the director's content scale factor (the point setters
 * go the other way). The short initialisers take a rectangle in points, scale it to pixels and
 * hand it to the full initialiser, so every construction path ends in setRectInPixels and
 * setOffsetInPixels. A frame made from a file name holds no texture, and texture() asks the shared
 * texture cache for it on each call.
 */
#include "engine/graphics/VXSpriteFrame.h"

// STD
#include <cstdio>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"

namespace {

// Multiplies every component by f; with f = 1/scale it turns pixels into points, so f = 1/2 maps
// the pixel rect (20,40,60,80) to (10,20,30,40).
CGRect scaled(CGRect r, double f) { return CGRectMake(r.origin.x * f, r.origin.y * f, r.size.width * f, r.size.height * f); }
CGPoint scaled(CGPoint p, double f) { return CGPointMake(p.x * f, p.y * f); }
CGSize scaled(CGSize s, double f) { return CGSizeMake(s.width * f, s.height * f); }

}  // namespace

VXSpriteFrame::VXSpriteFrame() = default;
VXSpriteFrame::~VXSpriteFrame() = default;

VXSpriteFrame* VXSpriteFrame::frameWithTexture(VXTexture2D* texture, CGRect rect) {
    return vxCreate<VXSpriteFrame>([&](VXSpriteFrame& f) { return f.initWithTexture(texture, rect); });
}

VXSpriteFrame* VXSpriteFrame::frameWithTextureFilename(const std::string& filename, CGRect rect) {
    return vxCreate<VXSpriteFrame>([&](VXSpriteFrame& f) { return f.initWithTextureFilename(filename, rect); });
}

VXSpriteFrame* VXSpriteFrame::frameWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                               CGSize originalSize) {
    return vxCreate<VXSpriteFrame>([&](VXSpriteFrame& f) {
        return f.initWithTexture(texture, rectInPixels, rotated, offset, originalSize);
    });
}

VXSpriteFrame* VXSpriteFrame::frameWithTextureFilename(const std::string& filename, CGRect rectInPixels, bool rotated,
                                                       CGPoint offset, CGSize originalSize) {
    return vxCreate<VXSpriteFrame>([&](VXSpriteFrame& f) {
        return f.initWithTextureFilename(filename, rectInPixels, rotated, offset, originalSize);
    });
}

// With a content scale factor of 2, the point rect (10,20,30,40) becomes (20,40,60,80) in pixels,
// and its pixel size (60,80) is taken as the untrimmed size, so the frame counts as untrimmed.
bool VXSpriteFrame::initWithTexture(VXTexture2D* texture, CGRect rect) {
    const double f = vxContentScaleFactor();
    const CGRect pixels = scaled(rect, f);
    return initWithTexture(texture, pixels, false, CGPointZero, pixels.size);
}

bool VXSpriteFrame::initWithTextureFilename(const std::string& filename, CGRect rect) {
    const double f = vxContentScaleFactor();
    const CGRect pixels = scaled(rect, f);
    return initWithTextureFilename(filename, pixels, false, CGPointZero, pixels.size);
}

// The rect and offset setters fill both units; originalSize is converted here by hand because its
// setters set one field only. Answers true whatever the texture, including nullptr.
bool VXSpriteFrame::initWithTexture(VXTexture2D* texture, CGRect rectInPixels, bool rotated, CGPoint offset,
                                    CGSize originalSize) {
    _texture = texture;
    setRectInPixels(rectInPixels);
    setOffsetInPixels(offset);
    _originalSizeInPixels = originalSize;
    _originalSize = scaled(originalSize, 1.0 / vxContentScaleFactor());
    _rotated = rotated;
    return true;
}

// Leaves the texture empty so that texture() resolves the file name through the cache.
bool VXSpriteFrame::initWithTextureFilename(const std::string& filename, CGRect rectInPixels, bool rotated,
                                            CGPoint offset, CGSize originalSize) {
    _textureFilename = filename;
    return initWithTexture(nullptr, rectInPixels, rotated, offset, originalSize);
}

// The const getter stores nothing, so a frame that has only a file name asks the cache on every
// call.
VXTexture2D* VXSpriteFrame::texture() const {
    if (_texture) return _texture.get();
    if (!_textureFilename.empty()) return VXTextureCache::sharedTextureCache()->addImage(_textureFilename);
    return nullptr;
}

void VXSpriteFrame::setTexture(VXTexture2D* texture) { _texture = texture; }

// Each setter pair writes the given unit and derives the other, keeping _rect and _rectInPixels
// (and the two offsets) in step.
void VXSpriteFrame::setRect(CGRect rect) {
    _rect = rect;
    _rectInPixels = scaled(rect, vxContentScaleFactor());
}

void VXSpriteFrame::setRectInPixels(CGRect rectInPixels) {
    _rectInPixels = rectInPixels;
    _rect = scaled(rectInPixels, 1.0 / vxContentScaleFactor());
}

void VXSpriteFrame::setOffset(CGPoint offset) {
    _offset = offset;
    _offsetInPixels = scaled(offset, vxContentScaleFactor());
}

void VXSpriteFrame::setOffsetInPixels(CGPoint offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = scaled(offsetInPixels, 1.0 / vxContentScaleFactor());
}

// Built from the pixel values rather than the points, so the copy gets no extra point-to-pixel
// rounding; the texture is set afterwards, so a frame holding both a texture and a file name keeps
// both.
VXSpriteFrame* VXSpriteFrame::copy() const {
    VXSpriteFrame* frame = frameWithTextureFilename(_textureFilename, _rectInPixels, _rotated, _offsetInPixels,
                                                    _originalSizeInPixels);
    frame->setTexture(_texture.get());
    return frame;
}

// snprintf cuts the text at the 256-byte buffer when the file name is long; the rect is printed in
// points but the offset in pixels.
std::string VXSpriteFrame::description() const {
    char text[256];
    std::snprintf(text, sizeof text, "<%s = %p | Texture=%s, Rect = (%.2f,%.2f,%.2f,%.2f)> rotated:%d offset=(%.2f,%.2f)",
                  className(), static_cast<const void*>(this),
                  _textureFilename.empty() ? "(null)" : _textureFilename.c_str(), _rect.origin.x, _rect.origin.y,
                  _rect.size.width, _rect.size.height, _rotated ? 1 : 0, _offsetInPixels.x, _offsetInPixels.y);
    return text;
}
