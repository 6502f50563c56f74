// A frame of lone sprites as the game draws them: eight groups of two lone sprites of two
// textures followed by a batch node's draw, so the queue of lone quads is sent eight times
// a frame, each time as two runs. CPU is the main thread's, per frame (flushed at its end);
// the counters give the uploads and draws of a frame.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// Last figures (Release; 8-core VM, load 50–60 from other builds, so ±40 % between runs;
// Mesa llvmpipe through SDL's offscreen driver; median of 5, wall / main-thread CPU per frame):
//   one upload per send of the queue (16 a frame)        217–317 us / 115–153 us
//   one upload per send, its runs drawn after it (8)     294–387 us / 161–224 us
//   a copy (glBufferSubData) instead of an unsynchronised mapping: the same within the noise,
//   and the same allocations (heaptrack: about 3 per draw, inside the driver, either way).

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/graphics/vxQuadBatch.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageDecoder.h"

namespace {

constexpr int kGroups = 8;

VXTexture2D* squareTexture(const char* key, uint8_t shade) {
    platform::Image image;
    image.width = image.height = 8;
    image.hasAlpha = true;
    image.pixels.assign(size_t(8) * 8 * 4, shade);
    return VXTextureCache::sharedTextureCache()->addCGImage(&image, key);
}

void BM_LoneQuadFrame(benchmark::State& state) {
    auto context = openBenchDrawingContext(state, 64, 64);
    if (!context) return;
    {
        VXAutoreleasePool pool;
        VXTexture2D* textures[] = {squareTexture("a", 100), squareTexture("b", 200)};
        Ref<VXNode> frame = VXNode::node();
        for (int g = 0; g < kGroups; ++g) {
            for (VXTexture2D* texture : textures) {
                VXSprite* sprite = VXSprite::spriteWithTexture(texture);
                sprite->setPosition({double(4 + 8 * g), texture == textures[0] ? 20.0 : 28.0});
                frame->addChild(sprite);
            }
            VXSpriteBatchNode* batch = VXSpriteBatchNode::batchNodeWithTexture(textures[0]);
            VXSprite* batched = VXSprite::spriteWithTexture(textures[0]);
            batched->setPosition({double(4 + 8 * g), 36});
            batch->addChild(batched);
            frame->addChild(batch);
        }
        const uint64_t uploadsBefore = vxQuadBatchUploads(), drawsBefore = __vxNumberOfDraws;
        for (auto _ : state) {
            frame->visit();
            glStateFlush();
            glFlush();
        }
        const auto frames = double(state.iterations());
        state.counters["uploads"] = double(vxQuadBatchUploads() - uploadsBefore) / frames;
        state.counters["draws"] = double(__vxNumberOfDraws - drawsBefore) / frames;
        glFinish();
    }
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_LoneQuadFrame);

}  // namespace
