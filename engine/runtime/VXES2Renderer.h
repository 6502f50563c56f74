#pragma once
// Makes and sizes the view's framebuffers: a default framebuffer whose colour
// renderbuffer stands for the drawable (the view's bounds × content scale, in pixels),
// an optional depth or depth-stencil renderbuffer, and an optional multisample
// framebuffer resolved into the default one before each present.
//
// The host window's own framebuffer is not the drawable: presenting blits the
// colour renderbuffer into it (letterboxed when the window has another shape) and
// swaps, when the window is on screen. So the drawable has the device's pixel size
// whatever the window's size, headless or not. Multisampling, resolve, discard and the fence a
// frame nobody sees waits on use the ES 3 core calls that stand in for the Apple and EXT
// extension calls.

// STD
#include <cstdint>
#include <memory>
#include <string>

// Vexel
#include "engine/runtime/VXESRenderer.h"
#include "engine/base/VXObject.h"

class VXES2Renderer : public VXObject, public VXESRenderer {
    VX_CLASS(VXES2Renderer)

public:
    /// depthFormat 0 = no depth buffer; pixelFormat GL_RGB565 or GL_RGBA8_OES; sharegroup:
    /// a context whose objects the new one shares (nullptr: none). Creates the context and
    /// leaves it current; nullptr when it cannot be made or made current.
    static VXES2Renderer* rendererWithDepthFormat(uint32_t depthFormat, uint32_t pixelFormat,
                                                   platform::GLWindow* sharegroup, bool multiSampling,
                                                   uint32_t numberOfSamples, CGSize windowPoints);
    bool initWithDepthFormat(uint32_t depthFormat, uint32_t pixelFormat, platform::GLWindow* sharegroup,
                             bool multiSampling, uint32_t numberOfSamples, CGSize windowPoints);

    // Implements VXESRenderer.
    bool resizeFromLayer(CGSize layerPixels) override;
    platform::GLWindow* context() const override { return _context.get(); }
    CGSize backingSize() const override { return {double(_backingWidth), double(_backingHeight)}; }
    GLuint colorRenderBuffer() const override { return _colorRenderbuffer; }
    GLuint defaultFrameBuffer() const override { return _defaultFramebuffer; }
    GLuint msaaFrameBuffer() const override { return _msaaFramebuffer; }
    GLuint msaaColorBuffer() const override { return _msaaColorbuffer; }
    GLuint colorRenderbuffer() const { return _colorRenderbuffer; }
    GLuint defaultFramebuffer() const { return _defaultFramebuffer; }
    GLuint msaaFramebuffer() const { return _msaaFramebuffer; }
    GLuint msaaColorbuffer() const { return _msaaColorbuffer; }

    uint32_t samplesToUse() const { return _samplesToUse; }
    GLuint depthBuffer() const { return _depthBuffer; }

    /// Resolve (when multisampling), discard (when supported), show the colour
    /// renderbuffer in the window and swap; in a window nobody sees, wait instead until
    /// the frame before this one is drawn. The default or multisample framebuffer is bound
    /// again afterwards for the next frame.
    void present(bool multiSampling, bool discardSupported);

    /// "<VXES2Renderer = 0x… | size = WxH>".
    std::string description() const override;

protected:
    VXES2Renderer() = default;
    ~VXES2Renderer() override;

private:
    void blitToWindow();
    void waitForTheFrameBefore();

    int32_t _backingWidth = 0;
    int32_t _backingHeight = 0;
    uint32_t _samplesToUse = 0;
    bool _multiSampling = false;
    uint32_t _depthFormat = 0;
    uint32_t _pixelFormat = 0;
    GLuint _defaultFramebuffer = 0;
    GLuint _colorRenderbuffer = 0;
    GLuint _depthBuffer = 0;
    GLuint _msaaFramebuffer = 0;
    GLuint _msaaColorbuffer = 0;
    /// Signalled once the last frame presented off screen is drawn; null before the first.
    GLsync _frameBefore = nullptr;
    std::unique_ptr<platform::GLWindow> _context;
};
