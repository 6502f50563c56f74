// GoogleTest
#include <gtest/gtest.h>

#include "tests/support/GLTest.h"

namespace {

class GLWindowTest : public GLTest {};

TEST_F(GLWindowTest, ContextClearsAndReadsBack) {
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Reads one pixel inside the cleared framebuffer; a full red clear must come back as 255, 0,
    // 0, 255.
    const _vxColor4B pixel = readPixel(3, 3);
    EXPECT_EQ(pixel, (_vxColor4B{255, 0, 0, 255}));
}

}  // namespace
