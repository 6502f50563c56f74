#pragma once
// The most heap a piece of work holds at once, through AddressSanitizer's allocation hooks,
// which the test build has (a build without them leaves out the tests that measure the heap):
// every block taken, in any code, at its size, less every block let go.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLINTOR_HEAP_PEAK 1
#endif
#endif

#if GLINTOR_HEAP_PEAK

// STD
#include <algorithm>
#include <cstdint>

// Sanitizers
#include <sanitizer/allocator_interface.h>

namespace plisttest {

namespace heappeak {
inline bool measuring = false;
inline int64_t held = 0, peak = 0;
inline void onAllocate(const volatile void*, size_t size) {
    if (!measuring) return;
    held += int64_t(size);
    peak = std::max(peak, held);
}
inline void onFree(const volatile void* block) {
    if (measuring) held -= int64_t(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
}
}  // namespace heappeak

/// The most bytes the heap held at once while work ran, beyond what it held before.
template <class Work>
uint64_t heapPeakOf(Work work) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(heappeak::onAllocate, heappeak::onFree) != 0;
    if (!hooked) return UINT64_MAX;
    heappeak::held = heappeak::peak = 0;
    heappeak::measuring = true;
    work();
    heappeak::measuring = false;
    return uint64_t(heappeak::peak);
}

}  // namespace plisttest

#endif
