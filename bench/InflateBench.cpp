// Inflate throughput of inflateMemoryWithHint against zlib's own one-shot uncompress on
// the same stream. The ratio of their times should be about 1: the wrapper adds only
// header detection and, without a good hint, the buffer doublings.

// STD
#include <cstdlib>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// zlib
#include <zlib.h>

// Vexel
#include "engine/base/vxZipUtils.h"

namespace {

constexpr size_t kPlainSize = 4 * 1024 * 1024;

/// Texture-like data: runs and noise, compressing to about a third.
const std::vector<uint8_t>& plain() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> data(kPlainSize);
        uint32_t state = 1;
        for (size_t i = 0; i < data.size(); ++i) {
            state = state * 1664525 + 1013904223;
            data[i] = (i / 64) % 3 == 0 ? static_cast<uint8_t>(i / 4096) : static_cast<uint8_t>((state >> 24) & 0x3F);
        }
        return data;
    }();
    return bytes;
}

const std::vector<uint8_t>& compressed() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out(compressBound(plain().size()));
        uLongf length = out.size();
        compress2(out.data(), &length, plain().data(), plain().size(), Z_DEFAULT_COMPRESSION);
        out.resize(length);
        return out;
    }();
    return bytes;
}

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPlainSize));
    state.counters["compression"] = static_cast<double>(kPlainSize) / static_cast<double>(compressed().size());
}

void BM_InflateMemoryExactHint(benchmark::State& state) {
    for (auto _ : state) {
        uint8_t* out = nullptr;
        benchmark::DoNotOptimize(inflateMemoryWithHint(compressed().data(), compressed().size(), &out, kPlainSize));
        std::free(out);
    }
    setCounters(state);
}
BENCHMARK(BM_InflateMemoryExactHint)->Unit(benchmark::kMillisecond);

void BM_InflateMemoryDefaultHint(benchmark::State& state) {
    for (auto _ : state) {
        uint8_t* out = nullptr;
        benchmark::DoNotOptimize(inflateMemory(compressed().data(), compressed().size(), &out));
        std::free(out);
    }
    setCounters(state);
}
BENCHMARK(BM_InflateMemoryDefaultHint)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state) {
    for (auto _ : state) {
        auto* out = static_cast<uint8_t*>(std::malloc(kPlainSize));
        uLongf length = kPlainSize;
        benchmark::DoNotOptimize(uncompress(out, &length, compressed().data(), compressed().size()));
        std::free(out);
    }
    setCounters(state);
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace
