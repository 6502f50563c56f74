// Reading binary property lists: lists within the limits in time linear in their values
// (arrays and dictionaries alike), and the lists no real file has refused before libplist
// reads them, however much they would expand to.
//
// Last figures (Release; 8-core EPYC VM shared with other builds, load 10-12; mean of 3
// repetitions, CPU):
//   an array of 65,535 elements             6.2 ms  (95 ns an element)
//   a dictionary of 32,767 entries         13.3 ms  (400 ns an entry)
//   refused: 100,000 levels deep            1.5 us  (more objects than values allowed)
//            50,000 levels deep              51 us
//            22 and 24 levels of sharing    2.1 us
//            100,000 references            221 us

// STD
#include <cstdio>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <unistd.h>

// Google Benchmark
#include <benchmark/benchmark.h>

// Platform
#include "platform/PropertyList.h"

// Glintor
#include "tests/support/HandWrittenBinaryList.h"

namespace {

using platform::PropertyList;

// Refused lists log a line at each read; the benchmark's own report stays readable.
class ErrorsToNull {
public:
    ErrorsToNull() : _saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~ErrorsToNull() {
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    ErrorsToNull(const ErrorsToNull&) = delete;
    ErrorsToNull& operator=(const ErrorsToNull&) = delete;

private:
    int _saved;
};

void readEach(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    for (auto _ : state) {
        PropertyList list = PropertyList::fromMemory(bytes.data(), bytes.size(), "bench");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

/// Argument: the array's elements, all one integer.
void BM_PropertyListWideArray(benchmark::State& state) {
    readEach(state, plisttest::wideList(uint64_t(state.range(0))));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyListWideArray)->RangeMultiplier(4)->Range(1024, 65535)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

/// Argument: the dictionary's entries, each a key of its own and one integer.
void BM_PropertyListWideDictionary(benchmark::State& state) {
    const uint64_t entries = uint64_t(state.range(0));
    std::vector<uint64_t> references;
    std::vector<std::vector<uint8_t>> objects(1);
    for (uint64_t i = 0; i < entries; ++i) {
        const std::string key = "k" + std::to_string(i);
        std::vector<uint8_t> object = {uint8_t(0x50 | key.size())};
        object.insert(object.end(), key.begin(), key.end());
        references.push_back(objects.size());
        objects.push_back(object);
    }
    references.insert(references.end(), entries, objects.size());
    objects.push_back({0x10, 0x07});
    objects[0] = plisttest::containerObject(0xD, entries, references, 4);
    readEach(state, plisttest::binaryList(objects, 4, 4));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyListWideDictionary)->RangeMultiplier(4)->Range(1024, 32767)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

/// Argument: an index into the lists below, which are all refused.
void BM_PropertyListHostile(benchmark::State& state) {
    struct Hostile {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    static const std::vector<Hostile> lists = {
        {"deep 100000", plisttest::deepList(100000)},   {"deep 50000", plisttest::deepList(50000)},
        {"shared 22", plisttest::sharedList(22)},       {"shared 24", plisttest::sharedList(24)},
        {"wide 100000", plisttest::wideList(100000)},
    };
    const Hostile& hostile = lists.at(size_t(state.range(0)));
    state.SetLabel(hostile.name);
    const ErrorsToNull quiet;
    readEach(state, hostile.bytes);
}
BENCHMARK(BM_PropertyListHostile)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
