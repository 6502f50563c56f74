/*
 * Implements the retaining object list and the plain value list over malloc'd slot blocks. One
 * template creates records of both variants. Growth goes through objArrayEnsureExtraCapacity,
 * which doubles, and reallocSlots, which aborts rather than answer null. Storing an object retains
 * it, and removals release only once slots and count agree again. The two sorts reorder slot
 * pointers in place, one by swaps and one by a bottom-up merge through a temporary buffer.
 */
#include "engine/base/vxObjectArray.h"

// STD
#include <cassert>
#include <cstdlib>
#include <cstring>

// Platform
#include "platform/Log.h"

// Vexel
#include "engine/base/VXObject.h"

namespace {

/// realloc that never answers null: a list that cannot grow leaves the engine nowhere to go.
template <class T>
T* reallocSlots(T* slots, uint64_t capacity) {
    auto* grown = static_cast<T*>(std::realloc(slots, capacity * sizeof(T)));
    if (!grown) {
        logLine("vxArray: out of memory growing to %llu slots", static_cast<unsigned long long>(capacity));
        std::abort();
    }
    return grown;
}

/// An empty record of either variant with at least one zero-filled slot; nullptr when memory runs out.
template <class Record>
Record* newRecord(uint64_t capacity) {
    // Capacity 0 becomes 1 so the record always has a slot and doubling always grows it.
    if (capacity == 0) capacity = 1;
    auto* array = static_cast<Record*>(std::malloc(sizeof(Record)));
    if (!array) return nullptr;
    // calloc zero-fills the slots and also checks capacity × slot size for overflow.
    array->slots = static_cast<decltype(array->slots)>(std::calloc(capacity, sizeof(*array->slots)));
    if (!array->slots) {
        std::free(array);
        return nullptr;
    }
    array->count = 0;
    array->capacity = capacity;
    return array;
}

}  // namespace

vxArray* objArrayNew(uint64_t capacity) { return newRecord<vxArray>(capacity); }

void objArrayFree(vxArray* array) {
    if (!array) return;
    // Releasing before the frees keeps the slot block valid during each release.
    objArrayRemoveAll(array);
    std::free(array->slots);
    std::free(array);
}

void objArrayRemoveAll(vxArray* array) {
    // Lower the count first: a release may run code that reads this array.
    while (array->count > 0) array->slots[--array->count]->release();
}

void objArrayDoubleCapacity(vxArray* array) {
    array->capacity *= 2;
    array->slots = reallocSlots(array->slots, array->capacity);
}

// From count 3, capacity 4 and extra 6, capacity goes to 8 then 16; nothing happens when count +
// extra already fits.
void objArrayEnsureExtraCapacity(vxArray* array, uint64_t extra) {
    while (array->capacity < array->count + extra) objArrayDoubleCapacity(array);
}

void objArrayShrink(vxArray* array) {
    // Count 0 in capacity 8 shrinks to 1; a capacity already 1 or equal to count is left alone,
    // skipping a needless realloc.
    if (array->count < array->capacity && array->capacity != 1) {
        array->capacity = array->count > 0 ? array->count : 1;
        array->slots = reallocSlots(array->slots, array->capacity);
    }
}

// Linear scan from slot 0 comparing pointers, so only the first of duplicate entries is found.
uint64_t objArrayIndexOf(const vxArray* array, const VXObject* object) {
    for (uint64_t i = 0; i < array->count; ++i)
        if (array->slots[i] == object) return i;
    return NSNotFound;
}

bool objArrayContains(const vxArray* array, const VXObject* object) {
    return objArrayIndexOf(array, object) != NSNotFound;
}

void objArrayAppend(vxArray* array, VXObject* object) {
    assert(array->count < array->capacity && "objArrayAppend: no room; use objArrayAppendWithResize");
    // Retaining before storing gives the array its own reference; release builds skip the assert,
    // so the caller must have made room.
    object->retain();
    array->slots[array->count++] = object;
}

void objArrayAppendWithResize(vxArray* array, VXObject* object) {
    objArrayEnsureExtraCapacity(array, 1);
    objArrayAppend(array, object);
}

void objArrayAppendArray(vxArray* array, const vxArray* other) {
    // Read other's count once: other may be array itself.
    const uint64_t count = other->count;
    for (uint64_t i = 0; i < count; ++i) objArrayAppend(array, other->slots[i]);
}

void objArrayAppendArrayWithResize(vxArray* array, const vxArray* other) {
    objArrayEnsureExtraCapacity(array, other->count);
    objArrayAppendArray(array, other);
}

void objArrayInsertAt(vxArray* array, VXObject* object, uint64_t index) {
    assert(index <= array->count && "objArrayInsertAt: index beyond the count");
    objArrayEnsureExtraCapacity(array, 1);
    // For count 3 and index 1, after is 2 and slots 1 and 2 move to 2 and 3; inserting at index
    // count moves nothing.
    const uint64_t after = array->count - index;
    if (after > 0) std::memmove(array->slots + index + 1, array->slots + index, after * sizeof(VXObject*));
    object->retain();
    array->slots[index] = object;
    ++array->count;
}

void objArraySwap(vxArray* array, uint64_t i, uint64_t j) {
    assert(i < array->count && j < array->count && "objArraySwap: index beyond the count");
    VXObject* held = array->slots[i];
    array->slots[i] = array->slots[j];
    array->slots[j] = held;
}

void objArrayRemoveAt(vxArray* array, uint64_t index) {
    assert(index < array->count && "objArrayRemoveAt: index beyond the count");
    VXObject* removed = array->slots[index];
    // Count drops first so after counts the slots past index: count 5 and index 1 give 4 and 3,
    // moving slots 2..4 to 1..3.
    --array->count;
    const uint64_t after = array->count - index;
    if (after > 0) std::memmove(array->slots + index, array->slots + index + 1, after * sizeof(VXObject*));
    // Release last: the object's destructor may look at this array.
    removed->release();
}

void objArrayFastRemoveAt(vxArray* array, uint64_t index) {
    assert(index < array->count && "objArrayFastRemoveAt: index beyond the count");
    VXObject* removed = array->slots[index];
    const uint64_t last = --array->count;
    // When index is the last slot this copies the slot onto itself; the old last slot is then
    // outside the count.
    array->slots[index] = array->slots[last];
    removed->release();
}

void objArrayFastRemove(vxArray* array, const VXObject* object) {
    const uint64_t index = objArrayIndexOf(array, object);
    if (index != NSNotFound) objArrayFastRemoveAt(array, index);
}

void objArrayRemove(vxArray* array, const VXObject* object) {
    const uint64_t index = objArrayIndexOf(array, object);
    if (index != NSNotFound) objArrayRemoveAt(array, index);
}

void objArrayRemoveArray(vxArray* array, const vxArray* other) {
    // Each pass removes only the first match, so an object listed twice in other removes two
    // occurrences.
    for (uint64_t i = 0; i < other->count; ++i) objArrayRemove(array, other->slots[i]);
}

void objArrayMakePerform(vxArray* array, VXSelector<> operation) {
    // array->count is read afresh each pass, so an operation that appends or removes changes how
    // far the loop goes.
    for (uint64_t i = 0; i < array->count; ++i) operation(array->slots[i]);
}

void objArrayMakePerformWithObject(vxArray* array, VXSelector<VXObject*> operation, VXObject* argument) {
    for (uint64_t i = 0; i < array->count; ++i) operation(array->slots[i], argument);
}

void objArrayPerformWithEach(vxArray* array, VXSelector<VXObject*> operation, VXObject* target) {
    // Roles are reversed here: target is the receiver and each stored object is the argument.
    for (uint64_t i = 0; i < array->count; ++i) operation(target, array->slots[i]);
}

void arrayInsertionSort(vxArray* array, vxArrayComparator comparator) {
    if (array->count < 2) return;
    VXObject** slots = array->slots;
    // Each pass sinks slot p leftward through the sorted prefix 0..p-1; the comparator gets
    // pointers to the slots, not the objects.
    for (uint64_t p = 1; p < array->count; ++p) {
        // Only an answer of exactly 1 moves a pair, so equal elements keep their order.
        for (uint64_t j = p; j > 0 && comparator(&slots[j - 1], &slots[j]) == 1; --j) {
            VXObject* held = slots[j - 1];
            slots[j - 1] = slots[j];
            slots[j] = held;
        }
    }
}

int arrayMergeSort(vxArray* array, uint64_t slotWidth, vxArrayComparator comparator) {
    const int64_t count = static_cast<int64_t>(array->count);
    if (count < 2) return 0;
    // Runs are aligned to the end, so the one short run is the leftmost: a left run never
    // holds more than count / 2 + 1 slots, which bounds the buffer.
    auto* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count / 2 + 1) * slotWidth));
    if (!buffer) return -1;
    auto* base = reinterpret_cast<uint8_t*>(array->slots);
    auto slot = [&](uint8_t* block, int64_t index) { return block + index * static_cast<int64_t>(slotWidth); };
    for (int64_t width = 1; width < count; width *= 2) {
        // Traced for count 5: width 1 merges 3 with 4 and 1 with 2; width 2 merges 1..2 with 3..4;
        // width 4 merges 0 with 1..4. Each right run is full width, and first is clipped at 0 for
        // the leftmost run.
        for (int64_t last = count - 1 - width; last >= 0; last -= 2 * width) {
            const int64_t first = last - width + 1 > 0 ? last - width + 1 : 0;
            const int64_t leftCount = last - first + 1;
            // The left run is copied out so the merge can write into base from first without
            // overwriting unread left slots.
            std::memcpy(buffer, slot(base, first), static_cast<size_t>(leftCount) * slotWidth);
            int64_t b = 0, right = last + 1, out = first;
            while (b < leftCount && right <= last + width) {
                // The buffered (earlier) slot goes first on ties: stable.
                uint8_t* source = comparator(slot(buffer, b), slot(base, right)) <= 0 ? slot(buffer, b++)
                                                                                      : slot(base, right++);
                std::memcpy(slot(base, out++), source, slotWidth);
            }
            // Copies back what remains in the buffer; leftover right slots are already in place.
            std::memcpy(slot(base, out), slot(buffer, b), static_cast<size_t>(leftCount - b) * slotWidth);
        }
    }
    std::free(buffer);
    return 0;
}

vxValueArray* valueArrayNew(uint64_t capacity) { return newRecord<vxValueArray>(capacity); }

void valueArrayFree(vxValueArray* array) {
    if (!array) return;
    std::free(array->slots);
    std::free(array);
}

void valueArrayInsertAt(vxValueArray* array, uint64_t value, uint64_t index) {
    // No growth here: release builds skip this check, so the caller must keep count below
    // capacity.
    assert(index <= array->count && array->count < array->capacity && "valueArrayInsertAt: no room or index beyond the count");
    const uint64_t after = array->count - index;
    if (after > 0) std::memmove(array->slots + index + 1, array->slots + index, after * sizeof(uint64_t));
    array->slots[index] = value;
    ++array->count;
}

void valueArrayRemoveAt(vxValueArray* array, uint64_t index) {
    assert(index < array->count && "valueArrayRemoveAt: index beyond the count");
    --array->count;
    const uint64_t after = array->count - index;
    if (after > 0) std::memmove(array->slots + index, array->slots + index + 1, after * sizeof(uint64_t));
}
