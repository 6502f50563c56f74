// A texture atlas of 10,000 quads: the CPU cost per quad of updating them in client
// memory, and of one dirty upload plus the single indexed draw. Needs a GL context:
// run with SDL_VIDEODRIVER=offscreen where there is no display.

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "bench/BenchGLContext.h"

// Vexel
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"

namespace {

// Ten thousand quads, laid out by quadAt as a 100 × 100 grid.
constexpr uint64_t kQuads = 10000;

_vxV3F_C4B_T2F_Quad quadAt(uint64_t i, float shift) {
    // Column i % 100 and row i / 100 map to -1 to 0.98 in steps of 0.02, so the grid covers -1 to
    // 1. For example, i = 250 gives x = 0 + shift and y = -0.96.
    const float x = float(i % 100) / 50 - 1 + shift, y = float(i / 100) / 50 - 1;
    const float s = 0.02f;
    const _vxColor4B c{255, 255, 255, 255};
    return {{{x, y + s, 0}, c, {0, 0}}, {{x, y, 0}, c, {0, 1}}, {{x + s, y + s, 0}, c, {1, 0}}, {{x + s, y, 0}, c, {1, 1}}};
}

// Draw false times only the client-memory updates; Draw true also times the dirty upload, the draw
// and glFinish.
template <bool Draw>
void BM_Atlas10000Quads(benchmark::State& state) {
    auto window = openBenchGLContext(64, 64);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        VXAutoreleasePool pool;
        const uint8_t white[4] = {255, 255, 255, 255};
        Ref<VXTexture2D> texture = vxNew<VXTexture2D>(
            [&](VXTexture2D& t) { return t.initWithData(white, kVXTexture2DPixelFormat_RGBA8888, 1, 1, CGSizeMake(1, 1)); });
        Ref<VXTextureAtlas> atlas =
            vxNew<VXTextureAtlas>([&](VXTextureAtlas& a) { return a.initWithTexture(texture, kQuads); });
        VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor);
        program->use();
        program->setUniformsForBuiltins();
        float shift = 0;
        uint64_t draws = 0;
        for (auto _ : state) {
            // The shift alternates between 0 and 0.001, so each iteration writes positions that
            // differ from the previous one's.
            shift = shift == 0 ? 0.001f : 0;
            for (uint64_t i = 0; i < kQuads; ++i) {
                const auto quad = quadAt(i, shift);
                atlas->updateQuad(&quad, i);
            }
            if constexpr (Draw) {
                // Draw calls are counted as the change in the global counter across drawQuads.
                const uint64_t before = __vxNumberOfDraws;
                atlas->drawQuads();
                glFinish();
                draws += __vxNumberOfDraws - before;
            }
        }
        // The draw-call average is taken over iterations and is left at 0 in the update-only
        // variant.
        state.counters["draw calls per frame"] = Draw ? double(draws) / double(state.iterations()) : 0;
        // kIsRate with kInvert turns iterations × kQuads items into seconds per quad.
        state.counters["per quad"] = benchmark::Counter(double(state.iterations() * kQuads),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    // Runs after the pool is drained, so the next benchmark's context starts without this one's
    // programs or cached GL state.
    VXShaderCache::purgeSharedShaderCache();
    glStateInvalidate();
}
BENCHMARK(BM_Atlas10000Quads<false>)->Name("BM_Atlas10000Quads/update")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Atlas10000Quads<true>)->Name("BM_Atlas10000Quads/update+draw")->Unit(benchmark::kMicrosecond);

}  // namespace
