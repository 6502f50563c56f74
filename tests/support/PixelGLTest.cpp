#include "tests/support/PixelGLTest.h"

// Vexel
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXShaderCache.h"

void PixelGLTest::SetUp() {
    GLTest::SetUp();
    // Programs cached by an earlier context are not valid on this one.
    VXShaderCache::purgeSharedShaderCache();
    loadPixelProjection(kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void PixelGLTest::TearDown() {
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
