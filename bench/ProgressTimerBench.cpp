// The progress timer as the Endless time bar uses it, once a frame: a new percentage
// (which rebuilds the vertex list in place) and the draw, for the bar and the radial type.
// The list must not be reallocated while the corner count stays the same.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/graphics/VXProgressTimer.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageDecoder.h"

namespace {

void BM_ProgressTimerFrame(benchmark::State& state) {
    const auto type = VXProgressTimerType(state.range(0));
    auto context = openBenchGLContext();
    if (!context) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    VXAutoreleasePool pool;
    glStateInvalidate();
    platform::Image image;
    image.width = image.height = 64;
    image.hasAlpha = true;
    image.pixels.assign(64 * 64 * 4, 255);
    Ref<VXProgressTimer> timer = VXProgressTimer::progressWithSprite(
        VXSprite::spriteWithTexture(VXTextureCache::sharedTextureCache()->addCGImage(&image, "bench-bar")));
    timer->setType(type);
    timer->setMidpoint({0, 0.5});
    timer->setBarChangeRate({1, 0});
    // A slow drain as the time bar's: the radial sweep stays between two corners most frames.
    float percentage = 99;
    for (auto _ : state) {
        percentage = percentage > 1 ? percentage - 0.01f : 99;
        timer->setPercentage(percentage);
        timer->visit();
    }
    glFinish();
    timer = nullptr;
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_ProgressTimerFrame)->Arg(int(VXProgressTimerType::Radial))->Arg(int(VXProgressTimerType::Bar));

}  // namespace
