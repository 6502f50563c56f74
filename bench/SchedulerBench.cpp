// One scheduler tick with 10,000 timers (1,000 targets of 10 zero-interval timers) and
// 1,000 per-frame update entries spread over the three priority lists. Every timer
// fires each tick. Reports CPU time per tick.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXScheduler.h"

namespace {

class Target : public VXObject {
    VX_CLASS(Target)

public:
    bool init() { return true; }
    void update(double dt) { total += dt; }
    void t0(double dt) { total += dt; }
    void t1(double dt) { total += dt; }
    void t2(double dt) { total += dt; }
    void t3(double dt) { total += dt; }
    void t4(double dt) { total += dt; }
    void t5(double dt) { total += dt; }
    void t6(double dt) { total += dt; }
    void t7(double dt) { total += dt; }
    void t8(double dt) { total += dt; }
    void t9(double dt) { total += dt; }
    double total = 0;
};

void BM_SchedulerTick(benchmark::State& state) {
    VXAutoreleasePool pool;
    Ref<VXScheduler> scheduler = vxNew<VXScheduler>();
    const VXSelector<double> selectors[] = {
        vx_selector(Target, t0), vx_selector(Target, t1), vx_selector(Target, t2), vx_selector(Target, t3),
        vx_selector(Target, t4), vx_selector(Target, t5), vx_selector(Target, t6), vx_selector(Target, t7),
        vx_selector(Target, t8), vx_selector(Target, t9)};
    std::vector<Ref<Target>> targets;
    for (int i = 0; i < 1000; ++i) {
        Ref<Target> target = vxNew<Target>();
        for (const VXSelector<double>& selector : selectors) scheduler->scheduleSelector(selector, target, 0, false);
        scheduler->scheduleUpdateForTarget(target.get(), i % 3 - 1, false);
        targets.push_back(target);
    }
    scheduler->update(1.0 / 60);  // starts every timer's clock
    for (auto _ : state) scheduler->update(1.0 / 60);
    benchmark::DoNotOptimize(targets.front()->total);
    scheduler->unscheduleAll();
}
BENCHMARK(BM_SchedulerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
