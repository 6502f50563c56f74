#include "engine/runtime/VXES2Renderer.h"

// STD
#include <algorithm>
#include <cstdio>

// OpenGL ES 3 core calls standing in for the multisample, resolve, discard and sync extensions.
#include "platform/GLExtensions.h"

// Platform
#include "platform/GLWindow.h"
#include "platform/Letterbox.h"

// Vexel
#include "engine/runtime/vxGLError.h"

VXES2Renderer* VXES2Renderer::rendererWithDepthFormat(uint32_t depthFormat, uint32_t pixelFormat,
                                                       platform::GLWindow* sharegroup, bool multiSampling,
                                                       uint32_t numberOfSamples, CGSize windowPoints) {
    return vxCreate<VXES2Renderer>([&](VXES2Renderer& renderer) {
        return renderer.initWithDepthFormat(depthFormat, pixelFormat, sharegroup, multiSampling, numberOfSamples,
                                            windowPoints);
    });
}

bool VXES2Renderer::initWithDepthFormat(uint32_t depthFormat, uint32_t pixelFormat, platform::GLWindow* sharegroup,
                                        bool multiSampling, uint32_t numberOfSamples, CGSize windowPoints) {
    // A new context shares with whatever is current: make the share group's current first.
    if (sharegroup) sharegroup->makeCurrent();
    else platform::GLWindow::clearCurrent();
    _context = platform::GLWindow::create({.title = "Glintor",
                                           .width = std::max(1, int(windowPoints.width)),
                                           .height = std::max(1, int(windowPoints.height)),
                                           .hidden = true});
    if (!_context || !_context->makeCurrent()) return false;

    _depthFormat = depthFormat;
    _pixelFormat = pixelFormat;
    _multiSampling = multiSampling;

    glGenFramebuffers(1, &_defaultFramebuffer);
    glGenRenderbuffers(1, &_colorRenderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _defaultFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorRenderbuffer);

    if (_multiSampling) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        _samplesToUse = std::min(uint32_t(std::max(maxSamples, 0)), numberOfSamples);
        glGenFramebuffers(1, &_msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
    }
    return true;
}

VXES2Renderer::~VXES2Renderer() {
    if (_context) {
        // The names belong to this context: delete them with it current.
        _context->makeCurrent();
        const auto deleteFramebuffer = [](GLuint& name) { if (name) glDeleteFramebuffers(1, &name); name = 0; };
        const auto deleteRenderbuffer = [](GLuint& name) { if (name) glDeleteRenderbuffers(1, &name); name = 0; };
        deleteFramebuffer(_defaultFramebuffer);
        deleteRenderbuffer(_colorRenderbuffer);
        deleteRenderbuffer(_depthBuffer);
        deleteRenderbuffer(_msaaColorbuffer);
        deleteFramebuffer(_msaaFramebuffer);
        if (_frameBefore) glDeleteSync(_frameBefore);
        platform::GLWindow::clearCurrent();
    }
}

bool VXES2Renderer::resizeFromLayer(CGSize layerPixels) {
    // The drawable's storage: what the platform layer would hand the colour renderbuffer.
    glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    const GLenum colorFormat = _pixelFormat == GL_RGB565 ? GL_RGB565 : GL_RGBA8;
    glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, std::max(1, int(layerPixels.width)), std::max(1, int(layerPixels.height)));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &_backingWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &_backingHeight);

    if (_multiSampling) {
        if (_msaaColorbuffer) glDeleteRenderbuffers(1, &_msaaColorbuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
        glGenRenderbuffers(1, &_msaaColorbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaColorbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(_samplesToUse), _pixelFormat, _backingWidth, _backingHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColorbuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    vxPrintGLError("resizeFromLayer", __LINE__);

    if (_depthFormat) {
        if (!_depthBuffer) glGenRenderbuffers(1, &_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        if (_multiSampling)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(_samplesToUse), _depthFormat, _backingWidth, _backingHeight);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, _depthFormat, _backingWidth, _backingHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        if (_depthFormat == GL_DEPTH24_STENCIL8_OES)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    }
    vxPrintGLError("resizeFromLayer", __LINE__);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void VXES2Renderer::present(bool multiSampling, bool discardSupported) {
    if (multiSampling) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _defaultFramebuffer);
        glBlitFramebuffer(0, 0, _backingWidth, _backingHeight, 0, 0, _backingWidth, _backingHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (discardSupported) {
        if (multiSampling) {
            const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
            glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, _depthFormat ? 2 : 1, attachments);
            glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
        } else if (_depthFormat) {
            const GLenum attachments[] = {GL_DEPTH_ATTACHMENT};
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, attachments);
        }
    }
    // Nobody sees an offscreen or hidden window: the drawable alone holds the frame
    // (screenshots read it), and the copy is skipped.
    if (_context->isOnScreen()) {
        blitToWindow();
        _context->swapBuffers();
    } else {
        waitForTheFrameBefore();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, multiSampling ? _msaaFramebuffer : _defaultFramebuffer);
}

// A swap holds the program back while the driver is still drawing earlier frames; nothing
// does when no window shows them, and the driver would queue frame after frame, its memory
// growing with the run's length. So such a frame waits until the one before it is drawn,
// keeping two in flight as a swap chain would.
void VXES2Renderer::waitForTheFrameBefore() {
    const GLsync thisFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (_frameBefore) {
        constexpr GLuint64 kNoTimeLimit = ~GLuint64(0);  // nanoseconds
        glClientWaitSync(_frameBefore, GL_SYNC_FLUSH_COMMANDS_BIT, kNoTimeLimit);
        glDeleteSync(_frameBefore);
    }
    _frameBefore = thisFrame;
}

void VXES2Renderer::blitToWindow() {
    const CGRect shown = platform::letterbox({double(_backingWidth), double(_backingHeight)},
                                             {double(_context->drawableWidth()), double(_context->drawableHeight())});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _defaultFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The bars around a letterboxed frame are black. Clear and blit obey the scissor
    // test, which a clipping node may have left on: off for this, then as it was.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    const GLint x0 = GLint(shown.origin.x), y0 = GLint(shown.origin.y);
    glBlitFramebuffer(0, 0, _backingWidth, _backingHeight, x0, y0, x0 + GLint(shown.size.width),
                      y0 + GLint(shown.size.height), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, _defaultFramebuffer);
}

std::string VXES2Renderer::description() const {
    char text[96];
    std::snprintf(text, sizeof text, "<%s = %p | size = %ix%i>", className(), static_cast<const void*>(this),
                  _backingWidth, _backingHeight);
    return text;
}
