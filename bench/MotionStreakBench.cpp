// A motion streak following a head around a circle, once a frame: update (fade, compact,
// append, strip of the new point) and draw, in fast mode and with every strip vertex
// computed again. Neither may allocate: the arrays are made at creation.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// Last figures (Release; 8-core Xeon VM shared with other builds, load about 36; Mesa software
// GL through SDL's offscreen driver; 64 × 64 view; mean of 3 repetitions, wall / main-thread CPU):
//   fast mode                 73 us / 26 us
//   every strip vertex        68 us / 30 us

// STD
#include <cmath>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/extras/VXMotionStreak.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXScheduler.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageDecoder.h"

namespace {

/// Argument: 1 fast mode, 0 every strip vertex each frame. A 2 s fade holds 122 points.
void BM_MotionStreakFrame(benchmark::State& state) {
    auto context = openBenchDrawingContext(state, 64, 64);
    if (!context) return;
    VXAutoreleasePool pool;
    platform::Image image;
    image.width = image.height = 8;
    image.hasAlpha = true;
    image.pixels.assign(8 * 8 * 4, 255);
    Ref<VXMotionStreak> streak = VXMotionStreak::streakWithFade(
        2, 0, 6, {255, 128, 0}, VXTextureCache::sharedTextureCache()->addCGImage(&image, "bench-streak"));
    streak->setFastMode(state.range(0) != 0);
    double angle = 0;
    for (auto _ : state) {
        angle += 0.05;
        streak->setPosition({32 + 24 * std::cos(angle), 32 + 24 * std::sin(angle)});
        streak->update(1.0 / 60);
        streak->visit();
    }
    glFinish();
    VXDirector::sharedDirector()->scheduler()->unscheduleAll();
    streak = nullptr;
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_MotionStreakFrame)->Arg(1)->Arg(0);

}  // namespace
