// The grabber: a texture GL cannot draw into is refused with the previous framebuffer
// bound again; a capture goes into the texture, whole under a window scissor box, and binds
// the previous framebuffer back.

// STD
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/effects/VXGrabber.h"
#include "tests/engine/effects/GridTestSupport.h"

namespace {

using VXGrabberTest = DirectorViewTest;

GLint boundFramebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

TEST_F(VXGrabberTest, ATextureGLCannotDrawIntoIsRefusedAndTheOldFramebufferStays) {
    GLuint mine = 0;
    glGenFramebuffers(1, &mine);
    glBindFramebuffer(GL_FRAMEBUFFER, mine);
    for (VXTexture2DPixelFormat format : {kVXTexture2DPixelFormat_A8, kVXTexture2DPixelFormat_AI88}) {
        testing::internal::CaptureStderr();
        Ref<VXGrabber> grabber = vxNew<VXGrabber>();
        EXPECT_FALSE(grabber->grab(blankTexture(64, 64, {64, 64}, format)));
        EXPECT_EQ(boundFramebuffer(), GLint(mine));
        // A grid on such a texture is not made.
        EXPECT_EQ(VXGrid3D::gridWithSize({2, 2}, blankTexture(64, 64, {64, 64}, format), false), nullptr);
        EXPECT_EQ(boundFramebuffer(), GLint(mine));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("VXGrabber: cannot draw into"), std::string::npos);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &mine);
}

TEST_F(VXGrabberTest, CapturesIntoTheTextureAndBindsTheOldFramebufferBack) {
    VXTexture2D* texture = blankTexture(64, 64, {64, 64});
    Ref<VXGrabber> grabber = vxNew<VXGrabber>();
    ASSERT_TRUE(grabber->grab(texture));
    const GLint before = boundFramebuffer();
    glClearColor(0, 1, 0, 1);
    grabber->beforeRender(texture);
    EXPECT_NE(boundFramebuffer(), before);
    EXPECT_EQ(readPixel(5, 5), (_vxColor4B{0, 0, 0, 0}));  // cleared to transparent black
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    grabber->afterRender(texture);
    EXPECT_EQ(boundFramebuffer(), before);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // The clear colour is the one from before the capture again.
    EXPECT_EQ(clear[0], 0);
    EXPECT_EQ(clear[1], 1);
}

TEST_F(VXGrabberTest, AWindowScissorBoxClipsNothingOfTheCaptureAndIsBackAfter) {
    // A clipping node may have narrowed the window's scissor box around the grid.
    VXTexture2D* texture = blankTexture(64, 64, {64, 64});
    Ref<VXGrabber> grabber = vxNew<VXGrabber>();
    ASSERT_TRUE(grabber->grab(texture));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    grabber->beforeRender(texture);
    EXPECT_EQ(readPixel(40, 40), (_vxColor4B{0, 0, 0, 0})) << "cleared whole";
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(readPixel(40, 40), (_vxColor4B{255, 0, 0, 255})) << "drawn whole";
    grabber->afterRender(texture);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace
