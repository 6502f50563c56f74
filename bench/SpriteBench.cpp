// The sprite benchmark every later change is held to: N sprites of 2 × 2 or 32 × 32
// pixels, each moved every frame, drawn through sprite batch nodes on a 640 × 960
// drawable; beside it the plain ES 2.0 loop that writes the same N quads (same vertex
// layout, same program), uploads them and draws them in one call: the physical limit.
// One frame = move everything, draw, glFinish. A batch holds at most 16384 quads (16-bit
// indices), so N above that uses ceil(N / 16384) batch nodes; the plain loop uses 32-bit
// indices and one call. Run with SDL_VIDEODRIVER=offscreen where there is no display.

// STD
#include <algorithm>
#include <memory>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// OpenGL ES 3 core: 32-bit indices let the plain loop draw every N in one call.
#include "platform/GLExtensions.h"

// Vexel
#include "bench/BenchGLContext.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"
#include "platform/ImageDecoder.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

/// A hidden 640 × 960 drawable, current, with a one-point-per-pixel projection; null without GL.
std::unique_ptr<platform::GLWindow> openDrawable() {
    auto window = openBenchGLContext(kWidth, kHeight);
    if (!window) return window;
    glStateInvalidate();
    loadPixelProjection(kWidth, kHeight);
    return window;
}

VXTexture2D* spriteTexture(uint32_t side) {
    platform::Image image;
    image.width = image.height = side;
    image.hasAlpha = true;
    image.pixels.assign(size_t(side) * side * 4, 200);
    return VXTextureCache::sharedTextureCache()->addCGImage(&image, "");
}

/// Where sprite i stands in frame f: spread over the drawable, drifting every frame.
inline CGPoint placeOf(uint64_t i, uint64_t frame) {
    return CGPointMake(double((i * 37 + frame) % kWidth), double((i * 91 + frame * 3) % kHeight));
}

/// Runs body(count, texture) on a fresh drawable inside an autorelease pool, then frees
/// what the engine cached; skips the benchmark without GL.
template <class Body>
void withDrawable(benchmark::State& state, Body body) {
    auto window = openDrawable();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        VXAutoreleasePool pool;
        body(uint64_t(state.range(0)), spriteTexture(uint32_t(state.range(1))));
    }
    VXTextureCache::purgeSharedTextureCache();
    VXShaderCache::purgeSharedShaderCache();
    VXDirector::purgeSharedDirector();
    freeMatrixStacks();
}

void BM_SpriteBatch(benchmark::State& state) {
    withDrawable(state, [&](uint64_t count, VXTexture2D* texture) {
        VXNode* root = VXNode::node();
        std::vector<VXSprite*> sprites;
        sprites.reserve(count);
        VXSpriteBatchNode* batch = nullptr;
        for (uint64_t i = 0; i < count; ++i) {
            if (i % kVXTextureAtlasMaxQuads == 0) {
                batch = VXSpriteBatchNode::batchNodeWithTexture(texture, std::min(count - i, kVXTextureAtlasMaxQuads));
                root->addChild(batch);
            }
            VXSprite* sprite = VXSprite::spriteWithTexture(texture);
            batch->addChild(sprite);
            sprites.push_back(sprite);
        }
        uint64_t frame = 0;
        for (auto _ : state) {
            ++frame;
            for (uint64_t i = 0; i < count; ++i) sprites[i]->setPosition(placeOf(i, frame));
            root->visit();
            glFinish();
        }
        state.counters["batches"] = double((count + kVXTextureAtlasMaxQuads - 1) / kVXTextureAtlasMaxQuads);
    });
}

void BM_PlainQuads(benchmark::State& state) {
    withDrawable(state, [&](uint64_t count, VXTexture2D* texture) {
        const auto side = uint32_t(state.range(1));
        VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor);
        std::vector<_vxV3F_C4B_T2F_Quad> quads(count);
        for (auto& q : quads) {
            q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = {255, 255, 255, 255};
            q.tl.texCoords = {0, 0};
            q.bl.texCoords = {0, 1};
            q.tr.texCoords = {1, 0};
            q.br.texCoords = {1, 1};
        }
        std::vector<GLuint> indices(count * 6);
        for (GLuint i = 0; i < count; ++i) {
            const GLuint pattern[6] = {4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3, 4 * i + 2, 4 * i + 1};
            std::copy(pattern, pattern + 6, indices.begin() + std::ptrdiff_t(i) * 6);
        }
        GLuint buffers[2];
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
        const auto half = float(side) / 2;
        const auto bytes = GLsizeiptr(count * sizeof(_vxV3F_C4B_T2F_Quad));
        uint64_t frame = 0;
        for (auto _ : state) {
            ++frame;
            for (uint64_t i = 0; i < count; ++i) {
                const CGPoint p = placeOf(i, frame);
                const float x1 = float(p.x) - half, y1 = float(p.y) - half, x2 = x1 + 2 * half, y2 = y1 + 2 * half;
                _vxV3F_C4B_T2F_Quad& q = quads[i];
                q.bl.vertices = {x1, y1, 0};
                q.br.vertices = {x2, y1, 0};
                q.tl.vertices = {x1, y2, 0};
                q.tr.vertices = {x2, y2, 0};
            }
            program->use();
            program->setUniformsForBuiltins();
            glStateBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glStateBindTexture2D(texture->name());
            glStateEnableVertexAttribs(kVXVertexAttribFlag_PosColorTex);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, bytes, quads.data(), GL_DYNAMIC_DRAW);
            constexpr GLsizei stride = sizeof(_vxV3F_C4B_T2F);
            glVertexAttribPointer(kVXVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glVertexAttribPointer(kVXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
            glVertexAttribPointer(kVXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_INT, nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glFinish();
        }
        glDeleteBuffers(2, buffers);
    });
}

/// N lone sprites of one texture (no batch node), each moved every frame: queued, they go
/// to GL as one draw; with the alpha-test program (a uniform of its own, threshold 0) each
/// draws by itself, as every lone sprite did before the queue. Last figures (Release, 8-core
/// Xeon VM shared with other builds, Mesa llvmpipe), wall / CPU per frame: 100 sprites
/// 0.86 / 0.15 ms one by one, 0.67 / 0.12 ms queued; 1,000 sprites 5.04 / 1.13 ms one by
/// one, 2.48 / 0.52 ms queued.
void BM_LoneSprites(benchmark::State& state) {
    withDrawable(state, [&](uint64_t count, VXTexture2D* texture) {
        const bool queued = state.range(2) != 0;
        VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(
            queued ? kVXShader_PositionTextureColor : kVXShader_PositionTextureColorAlphaTest);
        VXNode* root = VXNode::node();
        std::vector<VXSprite*> sprites;
        sprites.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            VXSprite* sprite = VXSprite::spriteWithTexture(texture);
            sprite->setShaderProgram(program);
            root->addChild(sprite);
            sprites.push_back(sprite);
        }
        uint64_t frame = 0;
        const uint64_t drawsBefore = __vxNumberOfDraws;
        for (auto _ : state) {
            ++frame;
            for (uint64_t i = 0; i < count; ++i) sprites[i]->setPosition(placeOf(i, frame));
            root->visit();
            glStateFlush();
            glFinish();
        }
        state.counters["drawsPerFrame"] = double(__vxNumberOfDraws - drawsBefore) / double(std::max<uint64_t>(frame, 1));
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t side : {2, 32})
        for (int64_t n : {1000, 10000, 50000}) b->Args({n, side});
    b->ArgNames({"sprites", "side"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_SpriteBatch)->Apply(sizes);
BENCHMARK(BM_PlainQuads)->Apply(sizes);
BENCHMARK(BM_LoneSprites)
    ->ArgsProduct({{100, 1000}, {32}, {0, 1}})
    ->ArgNames({"sprites", "side", "queued"})
    ->Unit(benchmark::kMillisecond);
