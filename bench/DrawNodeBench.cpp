// The draw node holding 1,000 segments: drawn as they stand (the upload happens once), and
// cleared and refilled every frame (a new upload each time). Both must be one draw call
// and, once the buffer has grown, no allocation.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// The GL rasterises on its own threads; its setup and binning of each triangle run on the
// calling one. Last figures (Release; 8-core VM shared with other builds, load 13–19; Mesa
// llvmpipe through SDL's offscreen driver; 64 × 64 view; median of 3, wall / main-thread CPU,
// three runs; and main-thread instructions per frame, callgrind --toggle-collect='*drawFrame*'):
//   1,000 segments drawn                    6.5–7.3 ms / 2.8–3.8 ms   5.12 M instructions
//   cleared, refilled and drawn             5.5–9.0 ms / 1.4–4.0 ms   6.62 M
// Of the 5.12 M, about 3.2 M are llvmpipe's setup and binning of the 6,000 triangles (some
// 530 instructions each) and 0.9 M its vertex shader; nothing of ours runs while the node
// stands (the upload happens once). Sent indexed (8 distinct vertices a segment) it was
// 4.96 M: the driver's index handling took back what fewer shaded vertices saved.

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

/// One frame: the node refilled when asked, drawn when asked, and GL flushed as a frame ends.
/// Not inlined, so that a profiler (valgrind --tool=callgrind --toggle-collect='*drawFrame*')
/// can count it alone.
[[gnu::noinline]] void drawFrame(VXDrawNode* node, bool rebuild, bool draw) {
    if (rebuild) {
        node->clear();
        addSegments(node);
    }
    if (draw) node->visit();
    glFlush();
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
    // The driver builds its shader variants on the first draw: not a frame's cost.
    node->visit();
    glFinish();
    for (auto _ : state) drawFrame(node, rebuild, draw);
    glFinish();
    state.SetItemsProcessed(state.iterations() * kSegments);
    node = nullptr;
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_DrawNodeSegments)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
