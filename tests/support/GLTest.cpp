/*
 * Gives drawing tests a hidden window whose context is current, with the state cache invalidated
 * and the viewport covering the whole window; readPixel flushes the cache before reading back one
 * pixel, and programsInGL counts live programs.
 */
#include "tests/support/GLTest.h"

// Vexel
#include "engine/runtime/VXGLStateCache.h"

void GLTest::SetUp() {
    window_ = platform::GLWindow::create({.title = "test", .width = kWidth, .height = kHeight, .hidden = true,
                                         .stencilBits = stencilBits_});
    ASSERT_NE(window_, nullptr) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen set?)";
    window_->makeCurrent();
    // A new context: nothing cached from an earlier test's context holds.
    glStateInvalidate();
    glViewport(0, 0, kWidth, kHeight);
}

_vxColor4B GLTest::readPixel(int x, int y) {
    _vxColor4B pixel;
    // Flushed first so that state the cache still holds reaches GL before the read.
    glStateFlush();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

int GLTest::programsInGL() {
    int count = 0;
    // Only names 1 to 255 are probed, so a program named 256 or higher goes uncounted.
    for (GLuint name = 1; name < 256; ++name) count += glIsProgram(name) == GL_TRUE;
    return count;
}
