// Stepping actions: 10,000 nodes each running a sequence (move, fade, scale) for 600
// frames at 60 Hz. The sequence lasts exactly the 600 frames, so every frame steps all
// 10,000 actions. Reports CPU time per action per frame.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/actions/VXActionManager.h"
#include "engine/actions/VXFadeTo.h"
#include "engine/actions/VXMoveBy.h"
#include "engine/actions/VXScaleTo.h"
#include "engine/actions/VXSequence.h"
#include "engine/runtime/VXAutoreleasePool.h"
#include "engine/runtime/VXNodeRGBA.h"

namespace {

constexpr int kNodes = 10000;
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 60;

void BM_ActionSequencesPerFrame(benchmark::State& state) {
    VXAutoreleasePool pool;
    Ref<VXActionManager> manager = vxNew<VXActionManager>();
    std::vector<Ref<VXNodeRGBA>> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        nodes.emplace_back(VXNodeRGBA::node());
        nodes.back()->setActionManager(manager);
    }
    pool.drain();
    for (auto _ : state) {
        state.PauseTiming();
        for (const Ref<VXNodeRGBA>& node : nodes) {
            manager->addAction(VXSequence::actions({VXMoveBy::actionWithDuration(3, {100, 50}),
                                                    VXFadeTo::actionWithDuration(3, 40),
                                                    VXScaleTo::actionWithDuration(4, 2)}),
                               node, false);
        }
        pool.drain();
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) manager->update(kFrame);
        state.PauseTiming();
        manager->removeAllActions();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kFrames);
    state.counters["ns_per_action_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kNodes * kFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ActionSequencesPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
