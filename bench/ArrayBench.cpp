// Object arrays: append with growth, the two removal styles, and identity search.

// STD
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/vxObjectArray.h"

namespace {

class Element : public VXObject {
    VX_CLASS(Element)
    bool init() { return true; }
};

std::vector<Ref<Element>> elements(int64_t count) {
    std::vector<Ref<Element>> out;
    for (int64_t i = 0; i < count; ++i) out.push_back(vxNew<Element>());
    return out;
}

/// range(0) appends from an empty array of capacity 1, then one remove-all.
void BM_ArrayAppendWithResize(benchmark::State& state) {
    const auto objects = elements(state.range(0));
    for (auto _ : state) {
        vxArrayPtr array(objArrayNew(1));
        for (const Ref<Element>& object : objects) objArrayAppendWithResize(array.get(), object);
        benchmark::DoNotOptimize(array->slots);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArrayAppendWithResize)->Arg(16)->Arg(1024);

/// Fills range(0) slots, then empties the array from the front: ordered removal moves every
/// later slot down, fast removal moves only the last slot into the hole.
template <void (*Remove)(vxArray*, uint64_t)>
void BM_ArrayRemoveFirst(benchmark::State& state) {
    const auto objects = elements(state.range(0));
    vxArrayPtr array(objArrayNew(static_cast<uint64_t>(state.range(0))));
    for (auto _ : state) {
        for (const Ref<Element>& object : objects) objArrayAppend(array.get(), object);
        while (array->count > 0) Remove(array.get(), 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArrayRemoveFirst<objArrayRemoveAt>)->Name("BM_ArrayRemoveFirst/ordered")->Arg(16)->Arg(1024);
BENCHMARK(BM_ArrayRemoveFirst<objArrayFastRemoveAt>)->Name("BM_ArrayRemoveFirst/fast")->Arg(16)->Arg(1024);

/// Identity search for the last object of range(0).
void BM_ArrayIndexOf(benchmark::State& state) {
    const auto objects = elements(state.range(0));
    vxArrayPtr array(objArrayNew(static_cast<uint64_t>(state.range(0))));
    for (const Ref<Element>& object : objects) objArrayAppend(array.get(), object);
    for (auto _ : state) benchmark::DoNotOptimize(objArrayIndexOf(array.get(), objects.back()));
}
BENCHMARK(BM_ArrayIndexOf)->Arg(16)->Arg(1024);

}  // namespace
