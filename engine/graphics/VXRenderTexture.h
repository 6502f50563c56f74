#pragma once
// A node that owns an off-screen framebuffer whose colour buffer is a texture, with an
// optional depth (or packed depth-stencil) renderbuffer. Between begin and end everything
// drawn lands in the texture, at the screen's scale; a sprite flipped upside down (GL rows
// run bottom-up) shows it and is the only child drawn on screen. With auto-draw on, draw
// renders the other children into the texture every frame.
//
// begin saves the bound framebuffer and the viewport on a small stack, so begin/end pairs
// may nest; end restores them and pops the two matrix stacks begin pushed. The stack is
// reserved at creation: begin and end allocate nothing in the usual nesting depth.
//
// Creation checks what the GL would not: the size against the maximum texture size and the
// framebuffer's completeness (alpha-only and luminance textures cannot be drawn into).
//
// Owns the framebuffer and renderbuffer names; the texture is owned through the sprite.
// Main thread only, with the director's GL context current.

// STD
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXNode.h"
#include "engine/base/VXTypes.h"
#include "platform/GL.h"
#include "platform/ImageDecoder.h"
#include "platform/ScaledImage.h"

class VXSprite;

/// File formats of saveToFile.
enum class VXImageFormat : int32_t {
    JPEG = 0,
    PNG = 1,
};

class VXRenderTexture : public VXNode {
    VX_CLASS(VXRenderTexture)

public:
    /// width, height in points; depthStencilFormat a GL renderbuffer format (GL_DEPTH_COMPONENT16,
    /// GL_DEPTH24_STENCIL8_OES) or 0 for none. nullptr (logged) when the GL cannot make it.
    static VXRenderTexture* renderTextureWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format,
                                                   GLuint depthStencilFormat);
    static VXRenderTexture* renderTextureWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format);
    /// RGBA8888, no depth buffer.
    static VXRenderTexture* renderTextureWithWidth(int32_t width, int32_t height);

    bool initWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format, GLuint depthStencilFormat);
    bool initWithWidth(int32_t width, int32_t height, VXTexture2DPixelFormat format);
    bool initWithWidth(int32_t width, int32_t height);

    /// Draws into the texture until end: projection and model-view pushed, the director's
    /// projection scaled to the texture, viewport = the texture, framebuffer bound.
    void begin();
    /// Framebuffer and viewport as before the matching begin; both matrix stacks popped.
    void end();
    /// begin, then clears the buffers named by flags (GL clear bits) with these values; the
    /// GL clear values are left as they were.
    void beginWithClear(float r, float g, float b, float a, float depthValue, int32_t stencilValue, GLbitfield flags);
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int32_t stencilValue);
    /// beginWithClear(r, g, b, a), then end.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    /// Clears the stencil of whatever framebuffer is bound: call it between begin and end.
    void clearStencil(int32_t stencilValue);

    /// Only the sprite, on screen.
    void visit() override;
    /// With auto-draw: the children but the sprite into the texture, cleared first by the clear settings.
    void draw() override;

    /// A new image of the texture's content at its pixel size (straight RGBA, top row first).
    platform::Image newCGImage();
    /// The content as a platform image: newCGImage at the content scale factor, upright.
    platform::UIImage getUIImage();
    /// Older names: getUIImageFromBuffer is getUIImage; getUIImageAsDataFromBuffer answers none.
    platform::UIImage getUIImageFromBuffer() { return getUIImage(); }
    std::optional<std::vector<uint8_t>> getUIImageAsDataFromBuffer(VXImageFormat) const { return std::nullopt; }
    /// Writes the image into the documents directory under name (a plain file name), atomically.
    /// JPEG at quality 0.9 or PNG; false when nothing was written (any other format writes nothing).
    bool saveToFile(const std::string& name, VXImageFormat format);
    bool saveToFile(const std::string& name) { return saveToFile(name, VXImageFormat::JPEG); }
    /// Older names of saveToFile.
    bool saveBuffer(const std::string& name, VXImageFormat format) { return saveToFile(name, format); }
    bool saveBuffer(const std::string& name) { return saveToFile(name); }

    /// The texture's content size in points; the size is fixed at creation.
    CGSize contentSize() const override;
    void setContentSize(CGSize) override {}

    VXSprite* sprite() const { return _sprite.get(); }
    void setSprite(VXSprite* sprite);
    bool autoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    _vxColor4F clearColor() const { return _clearColor; }
    void setClearColor(_vxColor4F color) { _clearColor = color; }
    float clearDepth() const { return _clearDepth; }
    void setClearDepth(float depthValue) { _clearDepth = depthValue; }
    int32_t clearStencil() const { return _clearStencil; }
    void setClearStencil(int32_t stencilValue) { _clearStencil = stencilValue; }
    GLbitfield clearFlags() const { return _clearFlags; }
    void setClearFlags(GLbitfield flags) { _clearFlags = flags; }
    GLuint framebuffer() const { return _FBO; }

protected:
    VXRenderTexture();
    ~VXRenderTexture() override;

    GLuint _FBO = 0;
    GLuint _depthRenderBufffer = 0;
    VXGLGeneration _generation;  ///< of _FBO and _depthRenderBufffer
    /// Owned through the sprite.
    VXTexture2D* _texture = nullptr;
    Ref<VXSprite> _sprite;
    VXTexture2DPixelFormat _pixelFormat = kVXTexture2DPixelFormat_RGBA8888;
    GLbitfield _clearFlags = 0;
    _vxColor4F _clearColor{0, 0, 0, 0};
    float _clearDepth = 0;
    int32_t _clearStencil = 0;
    bool _autoDraw = false;

private:
    /// What a begin replaced, put back by its end (the innermost last).
    struct SavedTarget {
        GLint framebuffer;
        GLint viewport[4];
        GLboolean scissorTest;
    };
    /// Clears the buffers named by flags with the values, restoring the GL clear values.
    static void clearWithValues(_vxColor4F color, float depthValue, int32_t stencilValue, GLbitfield flags);

    std::vector<SavedTarget> _savedTargets;
};
