// Reading property lists: lists within the limits in time linear in their values (binary
// arrays and dictionaries, XML arrays alike), and the lists no real file has refused before
// libplist reads them, however much they would expand to, in values or in text.
//
// Last figures (Release; 8-core EPYC VM, quiet, load 1; mean of 3 repetitions, CPU):
//   an array of 65,535 elements             7.2 ms  (110 ns an element)
//   a dictionary of 32,767 entries         14.4 ms  (434 ns an entry)
//   an XML array of 65,535 trues           16.1 ms  (242 ns a value)
//   refused: 100,000 levels deep            2.1 us  (more objects than values allowed)
//            50,000 levels deep              93 us
//            22 and 24 levels of sharing    2.8 and 2.2 us
//            100,000 references            234 us
//            references, offsets or counts
//            wider than 8 bytes             1.6-1.7 us  (malformed)
//            16 MB of XML trues             680 us  (counted up to the value limit)
//            a megabyte of XML nested past
//            the depth limit, each form     23-38 us  (the NUL check of the whole text,
//                                                      then 257 levels; load 11-18)
// Added since (Release; the same VM, load 11; fastest of 18 repetitions, CPU):
//   a CJK string held 2,686 times          10.9 ms  (16 MB held, read whole)
//   refused: a CJK string held 32,768 times 2.6 us  (76 ms when refused only once converted)
//            CJK keys held 16,380 times      38 us  (221 ms so)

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
#include "tests/support/NestedXml.h"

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

/// One CJK string of 1,000 characters held 2,686 times by the top array: 8 MB of UTF-8 in
/// libplist's tree and in ours, the most text such a list may hold.
void BM_PropertyListSharedText(benchmark::State& state) {
    const std::vector<uint8_t> string = plisttest::utf16Object(plisttest::cjkUnits(1000));
    readEach(state, plisttest::binaryList({plisttest::arrayObject(std::vector<uint64_t>(2686, 1), 2), string}, 2, 4));
}
BENCHMARK(BM_PropertyListSharedText)->Unit(benchmark::kMicrosecond);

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

/// Argument: an index into plisttest::nestingForms(), each a megabyte of levels left open,
/// refused at the first level past the depth limit.
void BM_PropertyListNestedXml(benchmark::State& state) {
    const plisttest::NestingForm form = plisttest::nestingForms().at(size_t(state.range(0)));
    const std::string text = plisttest::nestedXmlOfSize(form, 1 << 20);
    state.SetLabel(form.name);
    const ErrorsToNull quiet;
    readEach(state, {text.begin(), text.end()});
}
BENCHMARK(BM_PropertyListNestedXml)->DenseRange(0, 16)->Unit(benchmark::kMicrosecond);

}  // namespace
