// A clipping node's visit against a plain sprite's, in frames of eight nodes side by side
// (each frame's draws sent and flushed, as a frame ends): first argument 0 visits lone 8 × 8
// sprites, 1 clipping nodes whose stencil is such a sprite and whose child is another, 2 the
// same clipping nodes each nested in a second one; second argument 1 puts each stencil sprite
// inside a plain node, which the stencil buffer clips with (a lone upright sprite is clipped
// by the scissor box). CPU is the main thread's, per frame.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
//
// Last figures (Release; 8-core VM shared with other builds, load 18–23; Mesa llvmpipe; median
// of 5, main-thread CPU per frame of eight; two runs), and main-thread instructions per frame
// (callgrind --toggle-collect='*drawFrame*', which load does not move):
//   8 lone sprites (one draw)                         60–62 us      66 k
//   8 clipping nodes, scissor box (argument 1, 0)    111–135 us    428 k  (1.9–2.2×, 6.5×)
//   the same nested in a second                      107–109 us    449 k
//   8 clipping nodes, stencil buffer (argument 1, 1) 145–212 us    826 k  (12.5×)
//   the same nested in a second                      264–306 us  1,690 k
// Each draw costs llvmpipe about 50 k instructions on the calling thread, two thirds of them
// one copy of its rasteriser state. Eight lone sprites share one draw; a clipping node needs
// its own for its children, and with the stencil buffer one more for the stencil and a clear.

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

/// The node at x: a sprite inside depth clipping nodes, each with a sprite stencil beside it
/// (inside a plain node when wrapped).
VXNode* clippedSprite(int depth, double x, bool wrapped) {
    VXNode* node = squareSprite({x, 28});
    for (int i = 0; i < depth; ++i) {
        VXNode* stencil = squareSprite({x + 2, 30});
        if (wrapped) {
            VXNode* plain = VXNode::node();
            plain->addChild(stencil);
            stencil = plain;
        }
        VXClippingNode* clipper = VXClippingNode::clippingNodeWithStencil(stencil);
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
        for (int i = 0; i < kNodesPerFrame; ++i) frame->addChild(clippedSprite(int(state.range(0)), 4 + 8 * i, state.range(1) != 0));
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
BENCHMARK(BM_ClippingNodeVisit)->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 1});

}  // namespace
