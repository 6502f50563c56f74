#pragma once
// What a piece of work does with the heap, through AddressSanitizer's allocation hooks, which the
// test build has (a build without them leaves out the tests that measure the heap): the blocks it
// takes, and the most it holds at once, every block at its size, in any code.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLINTOR_HEAP_HOOKS 1
#endif
#endif

#if GLINTOR_HEAP_HOOKS

// STD
#include <algorithm>
#include <cstddef>
#include <cstdint>

// Sanitizers
#include <sanitizer/allocator_interface.h>

namespace plisttest {

namespace heapuse {
inline bool measuring = false;
inline size_t allocations = 0;
inline int64_t held = 0, peak = 0;
inline void onAllocate(const volatile void*, size_t size) {
    if (!measuring) return;
    ++allocations;
    held += int64_t(size);
    peak = std::max(peak, held);
}
inline void onFree(const volatile void* block) {
    if (measuring) held -= int64_t(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
}

/// Whether the hooks are in place: installed once for the process, whatever work they count.
inline bool hooked() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree) != 0;
    return installed;
}

/// Runs work with the hooks counting, from nothing.
template <class Work>
bool measure(Work work) {
    if (!hooked()) return false;
    allocations = 0;
    held = peak = 0;
    measuring = true;
    work();
    measuring = false;
    return true;
}
}  // namespace heapuse

/// The blocks work takes, of any kind, in any code.
template <class Work>
size_t allocationsOf(Work work) {
    return heapuse::measure(work) ? heapuse::allocations : SIZE_MAX;
}

/// The most bytes the heap held at once while work ran, beyond what it held before.
template <class Work>
uint64_t heapPeakOf(Work work) {
    return heapuse::measure(work) ? uint64_t(heapuse::peak) : UINT64_MAX;
}

}  // namespace plisttest

#endif
