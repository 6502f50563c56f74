// Stepping actions: 10,000 nodes each running a sequence (move, fade, scale) for 600
// frames at 60 Hz. The sequence lasts exactly the 600 frames, so every frame steps all
// 10,000 actions. Also 1,000 nodes each on a Catmull-Rom spline or a tween that outlast
// the run. Reports CPU time per action per frame.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/actions/VXActionTween.h"
#include "engine/actions/VXCatmullRomTo.h"
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXNodeRGBA.h"

namespace {

constexpr int kNodes = 10000;
constexpr int kSplineNodes = 1000;
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 60;

/// Steps makeAction() on each of nodeCount nodes for kFrames frames, per iteration.
template <class MakeAction>
void stepActions(benchmark::State& state, int nodeCount, MakeAction makeAction) {
    VXAutoreleasePool pool;
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    std::vector<Ref<VXNodeRGBA>> nodes;
    nodes.reserve(nodeCount);
    for (int i = 0; i < nodeCount; ++i) {
        nodes.emplace_back(VXNodeRGBA::node());
        nodes.back()->setActionManager(manager);
    }
    pool.drain();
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
    state.SetItemsProcessed(state.iterations() * nodeCount * kFrames);
    state.counters["ns_per_action_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * nodeCount * kFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ActionSequencesPerFrame(benchmark::State& state) {
    stepActions(state, kNodes, [] {
        return VXSequence::actions({VXMoveBy::actionWithDuration(3, {100, 50}), VXFadeTo::actionWithDuration(3, 40),
                                    VXScaleTo::actionWithDuration(4, 2)});
    });
}

// A Catmull-Rom spline through 10 shared points, lasting the whole run.
void BM_CatmullRomPerFrame(benchmark::State& state) {
    Ref<VXPointArray> points = VXPointArray::arrayWithCapacity(10);
    for (int i = 0; i < 10; ++i) points->addControlPoint({i * 30.0, (i % 2) * 50.0});
    stepActions(state, kSplineNodes, [&] { return VXCatmullRomTo::actionWithDuration(10, points); });
}

// A named property, looked up once at the start.
void BM_TweenPerFrame(benchmark::State& state) {
    stepActions(state, kSplineNodes, [] { return VXActionTween::actionWithDuration(10, "rotation", 0, 360); });
}

}  // namespace

BENCHMARK(BM_ActionSequencesPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CatmullRomPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TweenPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
