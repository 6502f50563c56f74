// The draw node holding 1,000 segments: drawn as they stand (the upload happens once), and
// cleared and refilled every frame (a new upload each time). Both must be one draw call
// and, once the buffer has grown, no allocation.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// The GL rasterises on its own threads, so wall time is the figure to compare. Last figures
// (Release; 8-core Xeon VM shared with other builds, load about 36; Mesa software GL through
// SDL's offscreen driver; 64 × 64 view; mean of 3 repetitions, wall / main-thread CPU):
//   1,000 segments drawn                    2958 us / 1444 us
//   cleared, refilled and drawn             2866 us / 1417 us
//   cleared and refilled only                117 us /   99 us   (18,000 vertices)

// STD
#include <cmath>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/extras/VXDrawNode.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXShaderCache.h"

namespace {

constexpr int kSegments = 1000;

/// A fan of segments across a 64 × 64 view.
void addSegments(VXDrawNode* node) {
    for (int i = 0; i < kSegments; ++i) {
        const double angle = i * 0.00628;
        node->drawSegmentFrom({32, 32}, {32 + 30 * std::cos(angle), 32 + 30 * std::sin(angle)}, 1,
                              {1, 0.5f, 0.25f, 1});
    }
}

/// Argument 0: draw the same segments; 1: clear and add them again before each draw;
/// 2: clear and add them only (the node's own work, without GL).
void BM_DrawNodeSegments(benchmark::State& state) {
    const bool rebuild = state.range(0) != 0;
    const bool draw = state.range(0) != 2;
    auto context = openBenchDrawingContext(state, 64, 64);
    if (!context) return;
    VXAutoreleasePool pool;
    Ref<VXDrawNode> node = VXDrawNode::node();
    addSegments(node);
    for (auto _ : state) {
        if (rebuild) {
            node->clear();
            addSegments(node);
        }
        if (draw) node->visit();
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * kSegments);
    node = nullptr;
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_DrawNodeSegments)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
