/*
 * Gives each pixel test a fresh drawing state, with the shader cache purged, the pixel projection
 * loaded and the framebuffer cleared, then purges the caches and director after the test.
 * stripesTexture builds its image pixel by pixel and hands it to the shared texture cache.
 */
#include "tests/support/PixelGLTest.h"

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageDecoder.h"

void PixelGLTest::SetUp() {
    GLTest::SetUp();
    // Programs cached by an earlier context are not valid on this one.
    VXShaderCache::purgeSharedShaderCache();
    // Loaded after the purge, so drawing starts from the projection and an identity model-view.
    loadPixelProjection(kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void PixelGLTest::TearDown() {
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}

VXTexture2D* stripesTexture(const std::vector<_vxColor4B>& colours, uint32_t stripeWidth, uint32_t height) {
    platform::Image image;
    image.width = stripeWidth * uint32_t(colours.size());
    image.height = height;
    image.hasAlpha = true;
    // Rows are filled top to bottom, four RGBA bytes per pixel, matching image.width × height.
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            // Integer division picks the stripe: with stripeWidth 3, x = 4 falls in colours[1].
            const _vxColor4B& c = colours[x / stripeWidth];
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addCGImage(&image, "");
    // Nearest filtering keeps each stripe's edge sharp when sampled.
    texture->setAliasTexParameters();
    return texture;
}
