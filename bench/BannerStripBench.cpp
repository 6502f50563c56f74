// The ad banner's strip drawn as the view draws it every frame over the scenes: a settled
// strip (its frame unchanged) is one coloured quad and its text, and allocates nothing.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// Last figures (Release; 8-core Xeon VM shared with other builds, load about 11-23; Mesa
// software GL through SDL's offscreen driver; 320 x 480 view; mean of 3 repetitions):
//   a 320 x 50 strip with its text, visited    16.0 us wall / 16.0 us CPU

// STD
#include <functional>

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "platform/services/BannerAdNetwork.h"

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/graphics/VXTextureCache.h"

// Glintor
#include "game/ui/BannerStrip.h"

namespace {

void BM_BannerStripVisit(benchmark::State& state) {
    auto context = openBenchDrawingContext(state, 320, 480);
    if (!context) return;
    VXAutoreleasePool pool;
    platform::BannerAdNetwork network;
    network.start();
    network.setDeliverer([](std::function<void()> completion) { completion(); });
    auto banner = network.bannerView(platform::BannerAdNetwork::portraitAnchoredAdaptiveBannerAdSize(320));
    banner->setAdUnitID("pub-0000000000000000/0000000001");
    banner->setFrame({{0, 0}, banner->adSize()});
    banner->loadRequest({});
    Ref<BannerStrip> strip = BannerStrip::stripWithBanner(banner);
    for (auto _ : state) strip->visit();
    glFinish();
    strip = nullptr;
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_BannerStripVisit);

}  // namespace
