// What the per-location uniform cache saves: the built-in uniforms of one draw set through
// the program (an unchanged value is a lookup and a compare) against calling GL every time.
// Needs a GL context: run with SDL_VIDEODRIVER=offscreen where there is no display.

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "bench/BenchGLContext.h"

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/base/vxMatrixStack.h"

namespace {

template <bool Cached>
void BM_BuiltinUniformsPerDraw(benchmark::State& state) {
    auto window = openBenchGLContext();
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        VXAutoreleasePool pool;
        VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColor);
        program->use();
        vxMat4 projection, modelview, mvp;
        getMatrix(VX_PROJECTION, &projection);
        getMatrix(VX_MODELVIEW, &modelview);
        const GLint location = program->uniform(kVXUniformMVPMatrix);
        for (auto _ : state) {
            if constexpr (Cached) {
                program->setUniformsForBuiltins();
            } else {
                mat4Multiply(&mvp, &projection, &modelview);
                glUniformMatrix4fv(location, 1, GL_FALSE, mvp.mat);
            }
        }
        glFinish();
        VXShaderCache::purgeSharedShaderCache();
    }
    freeMatrixStacks();
}
BENCHMARK(BM_BuiltinUniformsPerDraw<true>)->Name("BM_BuiltinUniformsPerDraw/cached");
BENCHMARK(BM_BuiltinUniformsPerDraw<false>)->Name("BM_BuiltinUniformsPerDraw/uncached");

}  // namespace
