// Stepping the spline and tween actions: 1,000 nodes each moving along a Catmull-Rom
// spline through 10 shared points, or tweening a named property, for 600 frames at 60 Hz.
// Reports CPU time per action per frame; the updates must not allocate.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/actions/VXActionManager.h"
#include "engine/actions/VXActionTween.h"
#include "engine/actions/VXCatmullRomTo.h"
#include "engine/runtime/VXAutoreleasePool.h"
#include "engine/runtime/VXNodeRGBA.h"

namespace {

constexpr int kNodes = 1000;
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 60;

template <class MakeAction>
void stepActions(benchmark::State& state, MakeAction makeAction) {
    VXAutoreleasePool pool;
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    std::vector<Ref<VXNodeRGBA>> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        nodes.emplace_back(VXNodeRGBA::node());
        nodes.back()->setActionManager(manager);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const Ref<VXNodeRGBA>& node : nodes) manager->addAction(makeAction(), node, false);
        pool.drain();
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) manager->update(kFrame);
        state.PauseTiming();
        manager->removeAllActions();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kFrames);
}

void BM_CatmullRomPerFrame(benchmark::State& state) {
    Ref<VXPointArray> points = VXPointArray::arrayWithCapacity(10);
    for (int i = 0; i < 10; ++i) points->addControlPoint({i * 30.0, (i % 2) * 50.0});
    stepActions(state, [&] { return VXCatmullRomTo::actionWithDuration(10, points); });
}
BENCHMARK(BM_CatmullRomPerFrame)->Unit(benchmark::kMillisecond);

void BM_TweenPerFrame(benchmark::State& state) {
    stepActions(state, [] { return VXActionTween::actionWithDuration(10, "rotation", 0, 360); });
}
BENCHMARK(BM_TweenPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
