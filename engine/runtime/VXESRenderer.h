#pragma once
// How the GL view talks to its renderer: sizing the framebuffers from the drawable,
// the context, and the GL names of the framebuffers.

// Platform
#include "platform/CGGeometry.h"
#include "platform/GL.h"

namespace platform { class GLWindow; }

class VXESRenderer {
public:
    virtual ~VXESRenderer() = default;

    /// Gives the colour (and depth, multisample) buffers storage for a drawable of
    /// layerPixels; answers whether the framebuffer is complete.
    virtual bool resizeFromLayer(CGSize layerPixels) = 0;
    /// The context (with the window it draws into).
    virtual platform::GLWindow* context() const = 0;
    /// The renderbuffer size in pixels, as GL reports it.
    virtual CGSize backingSize() const = 0;
    virtual GLuint colorRenderBuffer() const = 0;
    virtual GLuint defaultFrameBuffer() const = 0;
    virtual GLuint msaaFrameBuffer() const = 0;
    virtual GLuint msaaColorBuffer() const = 0;
};
