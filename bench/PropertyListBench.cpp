// Reading and writing property lists: the lists the game ships (sprite sheets, particle lists,
// the services' settings), lists of 65,535 values in time linear in their values (binary arrays
// and dictionaries, XML arrays alike), the hostile data lists read whole or refused
// (tests/support/HostileLists.h), the outlandish lists refused at once, and the binary writer.
//
// Last figures (Release; 8-core EPYC VM, quiet, load under 2; CPU time, the least and most of
// three runs, taken in turn with the build before the XML count stopped where its read stops
// (612f038) in brackets; instructions to read once, callgrind, where timing cannot tell):
//   the shipped lists                 24 to 26 us the particle lists (25 to 26), 118 to 125 us
//                                     the sprite sheets (126 to 134), 29 to 30 us the services' (30)
//   an array of 65,535 elements       1.24 to 1.28 ms (1.45 to 1.53)
//   a dictionary of 32,767 entries    5.0 to 5.1 ms (5.0 to 5.4)
//   an XML array of 65,535 trues      8.6 to 9.3 ms (8.8 to 9.0)
//   hostile data lists, read whole    32,767 keys of one hash bucket 15.5 to 15.9 ms (15.6 to
//                                     15.8), in binary 5.9 to 6.1 ms (6.1 to 6.3); one key 16,383
//                                     times 8.1 to 8.5 ms (8.4 to 8.5); 4,500 keys of one long
//                                     prefix 4.1 to 4.3 ms (4.2); a megabyte of entities 8.5 to
//                                     8.9 ms (8.9 to 9.1), of character references 5.1 to 5.3 ms
//                                     (5.5 to 5.6), of comment 2.6 to 2.8 ms (2.7; 27.3 M
//                                     instructions in both), of attributes on <plist> 54 to 64 ms
//                                     (65 to 73; 448.8 M instructions, 3.7 % more than 432.6 M:
//                                     read twice from 64 KB on, expat keeping each of 100,000 names
//                                     and each counted); 65,533 empty dictionaries 10.4 to 10.7 ms
//                                     (10.9 to 11.1), one held 65,400 times 3.0 to 3.1 ms (3.5),
//                                     21,844 small ones 12.8 to 13.4 ms (14.1 to 14.6); 65,532
//                                     distinct strings 3.6 to 3.8 ms (4.0); a CJK string held near
//                                     16 MB 12.2 to 13.2 ms (15.9 to 16.3; 254.0 M instructions,
//                                     353.8 M), made at its size once measured
//   hostile data lists, refused       a megabyte nested past the depth limit 132 to 136 us (128 to
//                                     140); 330,000 elements left open in a string 52 to 56 us
//                                     (not in that build's table; 55 ms when last measured there,
//                                     refused after counting them all, 35 MB more a launch); a
//                                     CJK string held past 16 MB 12.6 to 13.3 ms (16.4 to 16.5);
//                                     shared past the value limit 2.6 to 2.7 ms (3.0)
//   outlandish lists, refused         1.7 to 1.9 us each, 16 MB of XML trues among them (1.7 to 1.9)
//   writing back the hostile lists    32,767 keys 10.0 to 10.3 ms (10.0 to 10.3); 65,532 distinct
//                                     strings 11.0 to 11.6 ms (10.7 to 11.2); 21,844 small
//                                     dictionaries 3.9 to 4.1 ms (4.0 to 4.1); the CJK string held
//                                     near 16 MB 2.4 to 2.5 ms (2.6 to 2.9); a megabyte of character
//                                     references 1.0 to 2.8 ms in both (25.5 M instructions, 25.2 M)

// STD
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "tests/support/HostileLists.h"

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

/// Argument: the trues of an XML array, each one value.
void BM_PropertyListWideXml(benchmark::State& state) {
    const std::string text = plisttest::wideXmlList(uint64_t(state.range(0)));
    readEach(state, {text.begin(), text.end()});
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropertyListWideXml)->RangeMultiplier(4)->Range(1024, 65535)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

/// Argument: an index into the lists below, which are all refused.
void BM_PropertyListHostile(benchmark::State& state) {
    struct Hostile {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    static const std::vector<Hostile> lists = [] {
        std::vector<Hostile> all = {
            {"deep 100000", plisttest::deepList(100000)}, {"deep 50000", plisttest::deepList(50000)},
            {"shared 22", plisttest::sharedList(22)},     {"shared 24", plisttest::sharedList(24)},
            {"wide 100000", plisttest::wideList(100000)},
        };
        for (const plisttest::NamedList& list : plisttest::outlandishLists()) all.push_back({list.name, list.make()});
        all.push_back({"CJK string held 32768 times", plisttest::sharedCjkStringList()});
        all.push_back({"CJK keys held 16380 times", plisttest::sharedKeysList()});
        return all;
    }();
    const Hostile& hostile = lists.at(size_t(state.range(0)));
    state.SetLabel(hostile.name);
    const ErrorsToNull quiet;
    readEach(state, hostile.bytes);
}
BENCHMARK(BM_PropertyListHostile)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

/// The lists the game ships, each read from memory.
std::vector<std::filesystem::path> shippedLists() {
    std::vector<std::filesystem::path> lists;
    for (const auto& entry : std::filesystem::directory_iterator(GLINTOR_RESOURCE_DIR))
        if (entry.path().extension() == ".plist") lists.push_back(entry.path());
    std::sort(lists.begin(), lists.end());
    return lists;
}

/// Argument: an index into shippedLists().
void BM_PropertyListShipped(benchmark::State& state) {
    const std::filesystem::path path = shippedLists().at(size_t(state.range(0)));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    state.SetLabel(path.filename().string());
    readEach(state, bytes);
}
BENCHMARK(BM_PropertyListShipped)->DenseRange(0, int(shippedLists().size()) - 1)->Unit(benchmark::kMicrosecond);

/// Argument: an index into plisttest::hostileDataLists(), each read whole or refused.
void BM_PropertyListHostileData(benchmark::State& state) {
    const plisttest::HostileList list = plisttest::hostileDataLists().at(size_t(state.range(0)));
    state.SetLabel(list.name);
    const ErrorsToNull quiet;
    readEach(state, list.make());
}
BENCHMARK(BM_PropertyListHostileData)->DenseRange(0, int(plisttest::hostileDataLists().size()) - 1)->Unit(benchmark::kMicrosecond);

/// Argument: an index into plisttest::hostileDataLists(); each list read whole written in binary,
/// as the settings are written back at launch.
void BM_PropertyListWriteHostileData(benchmark::State& state) {
    const plisttest::HostileList list = plisttest::hostileDataLists().at(size_t(state.range(0)));
    state.SetLabel(list.name);
    const ErrorsToNull quiet;
    const std::vector<uint8_t> bytes = list.make();
    const PropertyList read = PropertyList::fromMemory(bytes.data(), bytes.size(), "bench");
    if (read.isNone()) {
        state.SkipWithError("refused");
        return;
    }
    std::vector<uint8_t> written;
    for (auto _ : state) {
        read.toBinary(written);
        benchmark::DoNotOptimize(written.data());
    }
}
BENCHMARK(BM_PropertyListWriteHostileData)->DenseRange(0, int(plisttest::hostileDataLists().size()) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
