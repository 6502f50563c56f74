// The effect play path: a round-robin source search and one OpenAL play, no allocation.
// Run with ALSOFT_DRIVERS=null.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// OpenAL
#include <AL/al.h>

// Vexel
#include "engine/base/VXAutoreleasePool.h"

// Sonavel
#include "audio/SVSoundEngine.h"

namespace {

void BM_SoundEnginePlaySound(benchmark::State& state) {
    VXAutoreleasePool pool;
    Ref<SVSoundEngine> engine = vxNew<SVSoundEngine>();
    if (!engine->functioning()) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    const std::vector<int16_t> pcm(2205, 1000);
    engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, int(pcm.size() * sizeof(int16_t)), 22050);
    engine->setSourceGroupNonInterruptible(0, state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true));
    }
    state.SetLabel(state.range(0) ? "non-interruptible, all busy" : "ordinary group, takes over");
}
BENCHMARK(BM_SoundEnginePlaySound)->Arg(0)->Arg(1);

}  // namespace
