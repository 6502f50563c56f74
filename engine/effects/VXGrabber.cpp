/*
 * Captures drawing into a texture through a framebuffer this object owns. grab attaches the
 * texture and checks completeness; beforeRender and afterRender then bracket each draw. The first
 * saves the bound framebuffer, scissor test and clear colour in fields and the second restores
 * them, so the two must be called in pairs and in that order.
 */
#include "engine/effects/VXGrabber.h"

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXGLStateCache.h"
#include "platform/Log.h"

bool VXGrabber::init() {
    glGenFramebuffers(1, &_FBO);
    return _FBO != 0;
}

VXGrabber::~VXGrabber() {
    // The name is deleted only while _generation reports it current, so a name left from an
    // earlier GL context is not passed to glDeleteFramebuffers.
    if (_FBO && _generation.isCurrent()) glDeleteFramebuffers(1, &_FBO);
}

bool VXGrabber::grab(VXTexture2D* texture) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture ? texture->name() : 0, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Binding the old framebuffer right after the status check leaves the caller's binding in
    // place whether or not the check passed.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    logLine("VXGrabber: cannot draw into %s (framebuffer status 0x%x)",
            texture ? texture->description().c_str() : "no texture", status);
    return false;
}

void VXGrabber::beforeRender(VXTexture2D*) {
    glStateFlush();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    // The grab is whole, as it is under a stencil its framebuffer lacks: the window's scissor
    // box (a clipping node's) clips only the grid's draw back to the window.
    _oldScissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClearColor_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VXGrabber::afterRender(VXTexture2D*) {
    glStateFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    if (_oldScissorTest) glEnable(GL_SCISSOR_TEST);
    glClearColor(oldClearColor_[0], oldClearColor_[1], oldClearColor_[2], oldClearColor_[3]);
}
