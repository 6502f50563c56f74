// A clipping node's visit against a plain sprite's, in frames of eight nodes side by side
// (each frame's draws sent and flushed, as a frame ends): argument 0 visits lone 8 × 8
// sprites, 1 clipping nodes whose stencil is such a sprite and whose child is another, 2 the
// same clipping nodes each nested in a second one. CPU is the main thread's, per frame.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// Last figures (Release; 8-core VM, load 50–60 from other builds; Mesa llvmpipe; median of 5,
// main-thread CPU per frame of eight; two runs each):
//   8 lone sprites (one draw)                        28–36 us
//   8 clipping nodes, masked clear, every state sent 130–224 us  (4.7–7.9×)
//   8 clipping nodes, whole clear, changes only      161–177 us  (4.9–5.1×)
//   the same nested in a second                      297–332 us
// A clipping node cannot join its neighbours' draw: its stencil and its children are two
// draws under different stencil state, where eight lone sprites share one.

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/extras/VXClippingNode.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "platform/ImageDecoder.h"

namespace {

constexpr int kNodesPerFrame = 8;

VXSprite* squareSprite(CGPoint position) {
    platform::Image image;
    image.width = image.height = 8;
    image.hasAlpha = true;
    image.pixels.assign(size_t(8) * 8 * 4, 200);
    VXSprite* sprite = VXSprite::spriteWithTexture(VXTextureCache::sharedTextureCache()->addCGImage(&image, "square"));
    sprite->setPosition(position);
    return sprite;
}

/// The node at x: a sprite inside depth clipping nodes, each with a sprite stencil beside it.
VXNode* clippedSprite(int depth, double x) {
    VXNode* node = squareSprite({x, 28});
    for (int i = 0; i < depth; ++i) {
        VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(squareSprite({x + 2, 30}));
        clipper->addChild(node);
        node = clipper;
    }
    return node;
}

/// One frame: the visit, its queued draws sent and GL flushed. Not inlined, so that a profiler
/// (valgrind --tool=callgrind --toggle-collect='*drawFrame*') can count it alone.
[[gnu::noinline]] void drawFrame(VXNode* frame) {
    frame->visit();
    glStateFlush();
    glFlush();
}

void BM_ClippingNodeVisit(benchmark::State& state) {
    auto context = openBenchDrawingContext(state, 64, 64, 8);
    if (!context) return;
    {
        VXAutoreleasePool pool;
        Ref<VXNode> frame = VXNode::node();
        for (int i = 0; i < kNodesPerFrame; ++i) frame->addChild(clippedSprite(int(state.range(0)), 4 + 8 * i));
        // The driver builds its shader variants on the first draws: not a frame's cost.
        frame->visit();
        glStateFlush();
        glFinish();
        for (auto _ : state) drawFrame(frame);
        glFinish();
    }
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
}
BENCHMARK(BM_ClippingNodeVisit)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
