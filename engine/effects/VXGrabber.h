#pragma once
// A framebuffer of its own that sends drawing into a texture: the capture a grid draws
// its node into. It binds back whatever framebuffer was bound before, so grids nest
// inside render textures and other grids. Main thread only, with the GL context current.

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/VXObject.h"
#include "platform/GL.h"

class VXTexture2D;

class VXGrabber : public VXObject {
    VX_CLASS(VXGrabber)

public:
    /// Generates the framebuffer name.
    bool init();

    /// Attaches texture as the colour target. Answers false, with the previous framebuffer
    /// bound again, when the framebuffer is not complete (a format GL cannot draw into).
    bool grab(VXTexture2D* texture);
    /// Binds the framebuffer and clears it to transparent black; texture is not used.
    void beforeRender(VXTexture2D* texture);
    /// Binds the previous framebuffer and restores the clear colour; texture is not used.
    void afterRender(VXTexture2D* texture);

protected:
    VXGrabber() = default;
    ~VXGrabber() override;

private:
    GLuint _FBO = 0;
    VXGLGeneration _generation;  ///< of _FBO
    GLint _oldFBO = 0;
    GLfloat oldClearColor_[4] = {0, 0, 0, 0};
    GLboolean _oldScissorTest = GL_FALSE;
};
