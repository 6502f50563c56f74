// The draw node holding 1,000 segments: drawn as they stand (the upload happens once), and
// cleared and refilled every frame (a new upload each time). Both must be one draw call
// and, once the buffer has grown, no allocation.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.

// STD
#include <cmath>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/extras/VXDrawNode.h"
#include "engine/runtime/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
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

/// Argument 0: draw the same segments; 1: clear and add them again before each draw.
void BM_DrawNodeSegments(benchmark::State& state) {
    const bool rebuild = state.range(0) != 0;
    auto context = openBenchGLContext(64, 64);
    if (!context) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    VXAutoreleasePool pool;
    glStateInvalidate();
    loadPixelProjection(64, 64);
    Ref<VXDrawNode> node = VXDrawNode::node();
    addSegments(node);
    for (auto _ : state) {
        if (rebuild) {
            node->clear();
            addSegments(node);
        }
        node->visit();
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * kSegments);
    node = nullptr;
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_DrawNodeSegments)->Arg(0)->Arg(1);

}  // namespace
