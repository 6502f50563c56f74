// Label costs that run per frame or per change: the score counter sets a new string on a
// bitmap-font label every frame (glyph sprites are reused, so this must not allocate
// nodes), and a TTF label renders a whole texture on each change.
// Needs a GL context: run with SDL_VIDEODRIVER=offscreen where there is no display.

// STD
#include <cstdio>
#include <string>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/graphics/VXLabelBMFont.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"

namespace {

/// Runs body with a GL context and an autorelease pool, then frees the caches it filled.
template <class Body>
void withLabels(benchmark::State& state, Body body) {
    auto window = openBenchGLContext();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        VXAutoreleasePool pool;
        body();
        VXLabelBMFont::purgeCachedData();
        VXLabelTTF::purgeCachedData();
        VXTextureCache::purgeSharedTextureCache();
        VXShaderCache::purgeSharedShaderCache();
    }
    freeMatrixStacks();
}

/// setString on a score label of state.range(0) digits, a new number each time.
void BM_BitmapFontSetString(benchmark::State& state) {
    withLabels(state, [&] {
        const auto digits = size_t(state.range(0));
        Ref<VXLabelBMFont> label = VXLabelBMFont::labelWithString(std::string(digits, '0'), "scoreFont.fnt");
        if (!label) {
            state.SkipWithError("scoreFont.fnt not found");
            return;
        }
        std::string text(digits, '0');
        uint64_t score = 0;
        for (auto _ : state) {
            ++score;
            for (size_t i = 0, n = score; i < digits; ++i, n /= 10) text[digits - 1 - i] = char('0' + n % 10);
            label->setString(text);
        }
        state.counters["glyphSprites"] = double(label->childrenCount());
    });
}
BENCHMARK(BM_BitmapFontSetString)->Arg(5)->Arg(50);

/// A TTF label re-rendered with a new string each time. Last run: 9.2 µs CPU (Release,
/// 8 × 2.6 GHz shared, llvmpipe), with the font resolved once, the texture's storage reused
/// and the digits' glyphs kept by the text renderer.
void BM_TTFLabelRender(benchmark::State& state) {
    withLabels(state, [&] {
        Ref<VXLabelTTF> label = VXLabelTTF::labelWithString("Level 1", "Helvetica", 20);
        uint64_t level = 0;
        char text[32];
        for (auto _ : state) {
            std::snprintf(text, sizeof text, "Level %llu", static_cast<unsigned long long>(++level));
            label->setString(text);
        }
    });
}
BENCHMARK(BM_TTFLabelRender);

/// One frame's drawing of state.range(0) TTF labels with different texts side by side (the
/// points flying from a removal): they share a text page, so they go to GL as one draw.
void BM_TTFLabelsVisit(benchmark::State& state) {
    auto window = openBenchDrawingContext(state, 320, 480);
    if (!window) return;
    {
        VXAutoreleasePool pool;
        Ref<VXNode> parent = VXNode::node();
        for (int64_t i = 0; i < state.range(0); ++i) {
            VXLabelTTF* label = VXLabelTTF::labelWithString(std::to_string(5 + 10 * i), "Helvetica", 35);
            label->setPosition(CGPointMake(20 + 14 * double(i), 240));
            parent->addChild(label);
        }
        glStateFlush();
        const uint64_t drawsBefore = __vxNumberOfDraws;
        for (auto _ : state) {
            parent->visit();
            glStateFlush();
        }
        state.counters["drawsPerVisit"] = double(__vxNumberOfDraws - drawsBefore) / double(state.iterations());
        parent = nullptr;
        VXLabelTTF::purgeCachedData();
        VXShaderCache::purgeSharedShaderCache();
    }
    freeMatrixStacks();
}
BENCHMARK(BM_TTFLabelsVisit)->Arg(20);

}  // namespace
