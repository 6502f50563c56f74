// Matrix multiply and the model-view stack's push/multiply/pop, the work of every node visit.

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/base/vxMatrixStack.h"

namespace {

void BM_Mat4Multiply(benchmark::State& state) {
    vxMat4 a, b, out;
    mat4Translation(&a, 1, 2, 3);
    mat4Perspective(&b, 60, 1.5f, 0.5f, 1500);
    for (auto _ : state) {
        mat4Multiply(&out, &a, &b);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mat4Multiply);

void BM_Mat4Inverse(benchmark::State& state) {
    vxMat4 m, out;
    mat4Perspective(&m, 60, 1.5f, 0.5f, 1500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mat4Inverse(&out, &m));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mat4Inverse);

/// One node visit per iteration, nested range(0) deep: push, multiply the node's transform, pop.
void BM_MatrixStackVisit(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    matrixMode(VX_MODELVIEW);
    vxMat4 transform;
    const CGAffineTransform affine{0.9, 0.1, -0.1, 0.9, 4, 5};
    affineToGL(&affine, &transform);
    for (auto _ : state) {
        for (int level = 0; level < depth; ++level) {
            pushMatrix();
            multMatrix(&transform);
        }
        for (int level = 0; level < depth; ++level) popMatrix();
    }
    state.SetItemsProcessed(state.iterations() * depth);
    freeMatrixStacks();
}
BENCHMARK(BM_MatrixStackVisit)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
