#pragma once
// The engine's hot object lists: a plain record of count, capacity and slots worked
// on by C-style operations. The retaining variant (vxArray) retains what it stores
// and releases what it drops; the value variant (vxValueArray) holds plain numbers.
//
// Design: capacity doubles and never shrinks unless asked; every search compares
// identity, never equality; "fast" removals move the last slot into the hole.
// Indexes are checked by asserts only: these run in per-frame loops. Growth that
// cannot get memory stops the process (nothing sensible can continue).
//
// Main thread only; nothing here locks.

// STD
#include <cstdint>
#include <memory>

// Vexel
#include "engine/base/VXSelector.h"

class VXObject;

/// Answered by the searches when the object is not stored.
inline constexpr uint64_t NSNotFound = 0x7FFFFFFFFFFFFFFF;

struct _vxArray {
    uint64_t count;      ///< objects stored, in slots 0 .. count-1
    uint64_t capacity;   ///< slots allocated, never 0
    VXObject** slots;    ///< each stored object holds one retain owned by the array
};
using vxArray = _vxArray;

/// Non-retaining variant for plain values (a tile layer's atlas indices).
struct _vxValueArray {
    uint64_t count;
    uint64_t capacity;
    uint64_t* slots;
};
using vxValueArray = _vxValueArray;

/// C comparator over pointers to two slots (VXObject* const*); answers -1, 0 or 1.
using vxArrayComparator = int (*)(const void* slotA, const void* slotB);

// Retaining array.

/// New empty record with at least one slot (capacity 0 gives 1); nullptr when memory runs out.
vxArray* objArrayNew(uint64_t capacity);
/// Releases every object, then frees the slots and the record; nothing for nullptr.
void objArrayFree(vxArray* array);
/// Releases the objects from last to first, lowering count before each release; capacity stays.
void objArrayRemoveAll(vxArray* array);
void objArrayDoubleCapacity(vxArray* array);
/// Doubles the capacity until count + extra slots fit.
void objArrayEnsureExtraCapacity(vxArray* array, uint64_t extra);
/// Shrinks capacity to max(count, 1).
void objArrayShrink(vxArray* array);
/// First slot holding this very object, or NSNotFound.
uint64_t objArrayIndexOf(const vxArray* array, const VXObject* object);
bool objArrayContains(const vxArray* array, const VXObject* object);
/// Retains and stores at slot count; does not grow (the caller has made room).
void objArrayAppend(vxArray* array, VXObject* object);
void objArrayAppendWithResize(vxArray* array, VXObject* object);
/// Appends (retaining) every object of other, in order; does not grow.
void objArrayAppendArray(vxArray* array, const vxArray* other);
void objArrayAppendArrayWithResize(vxArray* array, const vxArray* other);
/// Grows by one if needed, moves index .. count-1 up and stores the object at index (index <= count).
void objArrayInsertAt(vxArray* array, VXObject* object, uint64_t index);
void objArraySwap(vxArray* array, uint64_t i, uint64_t j);
/// Ordered removal: releases the object and moves later slots down.
void objArrayRemoveAt(vxArray* array, uint64_t index);
/// Unordered removal: releases the object and moves the last object into the hole.
void objArrayFastRemoveAt(vxArray* array, uint64_t index);
/// Fast removal of the first slot holding this very object, if any.
void objArrayFastRemove(vxArray* array, const VXObject* object);
/// Ordered removal of the first slot holding this very object, if any.
void objArrayRemove(vxArray* array, const VXObject* object);
/// Ordered removal of one occurrence of each object of other, in other's order.
void objArrayRemoveArray(vxArray* array, const vxArray* other);
/// Every object performs the operation, in slot order; the count is reread before each step.
void objArrayMakePerform(vxArray* array, VXSelector<> operation);
void objArrayMakePerformWithObject(vxArray* array, VXSelector<VXObject*> operation, VXObject* argument);
/// target performs the operation once per object, with the object as argument.
void objArrayPerformWithEach(vxArray* array, VXSelector<VXObject*> operation, VXObject* target);

/// Stable insertion sort: a pair is swapped only when the comparator answers exactly 1.
void arrayInsertionSort(vxArray* array, vxArrayComparator comparator);
/// Stable bottom-up merge sort over count slots of slotWidth bytes; answers 0, or -1 when memory runs out.
int arrayMergeSort(vxArray* array, uint64_t slotWidth, vxArrayComparator comparator);

/// Owner for C++ callers: frees the record (releasing its objects) on destruction.
struct vxArrayDeleter {
    void operator()(vxArray* array) const { objArrayFree(array); }
};
using vxArrayPtr = std::unique_ptr<vxArray, vxArrayDeleter>;

// Value array.

/// New empty record with at least one slot; nullptr when memory runs out.
vxValueArray* valueArrayNew(uint64_t capacity);
/// Frees slots and record; nothing for nullptr.
void valueArrayFree(vxValueArray* array);
/// Moves index .. count-1 up and stores the value; does not grow (the caller has made room).
void valueArrayInsertAt(vxValueArray* array, uint64_t value, uint64_t index);
void valueArrayRemoveAt(vxValueArray* array, uint64_t index);

struct vxValueArrayDeleter {
    void operator()(vxValueArray* array) const { valueArrayFree(array); }
};
using vxValueArrayPtr = std::unique_ptr<vxValueArray, vxValueArrayDeleter>;
