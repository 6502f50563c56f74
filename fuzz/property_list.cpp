// Property lists, XML and binary: parse, read every value through every accessor,
// write the binary form back and read it again, which must answer the same list. Each read
// must stay within what the limits promise: at its peak no more than PropertyList::
// kMaxHeldBytes beyond a copy or two of its input, and allocations a few a value; a read that
// holds more than it counted traps.

// STD
#include <algorithm>
#include <cstddef>

// Sanitizers
#include <sanitizer/allocator_interface.h>

// Platform
#include "platform/PropertyList.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using platform::PropertyList;

// Allocations while a read runs, through the sanitizer's hooks: they see the XML parser's
// mallocs and our code's news alike. Bytes are those held at once (a buffer grown by realloc
// counts once), measured from the read's start.
struct Allocations {
    size_t calls = 0;
    ptrdiff_t held = 0;
    ptrdiff_t peak = 0;
};
Allocations counted;
bool counting = false;

void onAllocate(const volatile void*, size_t size) {
    if (!counting) return;
    ++counted.calls;
    counted.held += ptrdiff_t(size);
    counted.peak = std::max(counted.peak, counted.held);
}
void onFree(const volatile void* memory) {
    if (counting) counted.held -= ptrdiff_t(__sanitizer_get_allocated_size(const_cast<const void*>(memory)));
}

// Allocations a value may take (its text, its container's growth, the parser's own), and
// what a byte of input may cost beyond what a read counts: the XML parser's copies of it.
constexpr size_t kCallsPerValue = 8;
constexpr size_t kCallsPerInputByte = 1;
constexpr size_t kBytesPerInputByte = 3;
// What a read holds that it does not count: the parser's tables and its stack of open elements.
constexpr size_t kUncountedBytes = 1 << 20;

// Reads a list; traps when the read allocates more than the most a list may hold allows, and
// more than its input allows beyond that.
PropertyList readWithinBudget(const uint8_t* data, size_t size, const char* origin) {
    counted = {};
    counting = true;
    PropertyList list = PropertyList::fromMemory(data, size, origin);
    counting = false;
    const size_t calls = kCallsPerValue * PropertyList::kMaxValues + kCallsPerInputByte * size;
    const size_t bytes = size_t(PropertyList::kMaxHeldBytes) + kBytesPerInputByte * size + kUncountedBytes;
    if (counted.calls > calls || size_t(counted.peak) > bytes) __builtin_trap();
    return list;
}

void readAll(const PropertyList& value, int depth) {
    (void)value.asString();
    (void)value.asInteger(7);
    (void)value.asReal(0.5);
    (void)value.asBool();
    (void)value.asData();
    (void)value.asDate();
    (void)value.isNone();
    if (depth > 64) return;
    for (const std::string& key : value.keys()) {
        (void)value.contains(key);
        readAll(value[key], depth + 1);
    }
    for (size_t i = 0; i < value.size(); ++i) readAll(value[i], depth + 1);
    (void)value[value.size()];
    (void)value["missing"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree) != 0;
    if (!hooked) __builtin_trap();
    fuzzSetUp();
    PropertyList list = readWithinBudget(data, size, "fuzz");
    readAll(list, 0);
    if (list.isNone()) return 0;
    const std::vector<uint8_t> binary = list.toBinary();
    const PropertyList again = readWithinBudget(binary.data(), binary.size(), "fuzz again");
    readAll(again, 0);
    // Whatever the reader takes, the writer writes back readable and equal: the settings file is
    // rewritten at every launch, so anything less loses settings.
    if (!(again == list)) __builtin_trap();
    if (list.isDictionary() && !list.keys().empty()) {
        const std::string first = list.keys().front();
        list.set(first, PropertyList::ofInteger(1));
        list.set("added", PropertyList::ofString("x"));
        list.remove(first);
        (void)list.toBinary();
    }
    return 0;
}
