#pragma once
// An object wrapping one retaining vxArray record: what the node tree hands around.
// Every operation is a thin call of the record's operation; searches compare
// identity. Range-for walks the slots directly (the fast enumeration):
//
//   for (VXObject* child : *children) …
//
// Indexes are checked by asserts only (debug builds), as the record's are.

// STD
#include <functional>
#include <string>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/vxObjectArray.h"

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
}  // namespace platform

/// The platform's immutable array: an ordered list of retained objects.
using VXPlatformArray = std::vector<Ref<VXObject>>;

/// A named comparison: the receiver compares itself with the argument, answering -1, 0 or 1.
struct VXComparisonSelector {
    const char* name = nullptr;
    int (*invoke)(VXObject* receiver, VXObject* other) = nullptr;
};

/// The comparison Class::method(Class* other) → int, named "method".
#define vx_comparison(Class, method)                                                         \
    (VXComparisonSelector{#method, [](VXObject* receiver, VXObject* other) -> int {           \
        return static_cast<Class*>(receiver)->method(static_cast<Class*>(other));             \
    }})

/// Comparator of sortUsingFunction: answers -1, 0 or 1 for (a, b) with the caller's context.
using VXArrayFunctionComparator = int (*)(VXObject* a, VXObject* b, void* context);

class VXArray : public VXObject {
    VX_CLASS(VXArray)

public:
    /// Autoreleased empty array (capacity 2).
    static VXArray* array();
    static VXArray* arrayWithCapacity(uint64_t capacity);
    /// Autoreleased array of the same objects (retained again).
    static VXArray* arrayWithArray(const VXArray* other);
    static VXArray* arrayWithNSArray(const VXPlatformArray& other);

    bool init();
    bool initWithCapacity(uint64_t capacity);
    bool initWithArray(const VXArray* other);
    bool initWithNSArray(const VXPlatformArray& other);
    /// The objects archived under "nsarray", each built by decodeElement from its fields
    /// (archives never name the classes to make); elements it answers nullptr for are left out.
    bool initWithCoder(const platform::KeyedUnarchiver& coder,
                       const std::function<VXObject*(const platform::KeyedUnarchiver&)>& decodeElement);
    /// Archives the objects that adopt platform::KeyedCoding under "nsarray", in order; others are left out.
    void encodeWithCoder(platform::KeyedArchiver& coder) const;

    uint64_t count() const { return data->count; }
    uint64_t capacity() const { return data->capacity; }
    /// Identity search; NSNotFound when absent.
    uint64_t indexOfObject(const VXObject* object) const;
    bool containsObject(const VXObject* object) const;
    VXObject* objectAtIndex(uint64_t index) const;
    /// nullptr when empty.
    VXObject* lastObject() const;
    /// A uniformly drawn object from random(); nullptr when empty.
    VXObject* randomObject() const;
    /// The objects in order, each retained by the answer.
    VXPlatformArray getNSArray() const;
    /// Same count and, index by index, the same objects.
    bool isEqualToArray(const VXArray* other) const;

    void addObject(VXObject* object);
    void addObjectsFromArray(const VXArray* other);
    void addObjectsFromNSArray(const VXPlatformArray& other);
    void insertObject(VXObject* object, uint64_t index);

    void removeObject(const VXObject* object);
    void removeObjectAtIndex(uint64_t index);
    void removeObjectsInArray(const VXArray* other);
    void fastRemoveObject(const VXObject* object);
    void fastRemoveObjectAtIndex(uint64_t index);
    /// Nothing on an empty array.
    void removeLastObject();
    void removeAllObjects();

    /// Swaps the two objects when both are stored; nothing otherwise.
    void exchangeObject(const VXObject* object1, const VXObject* object2);
    void exchangeObjectAtIndex(uint64_t index1, uint64_t index2);
    /// The new object is retained before the old one is released, so it may be the same.
    void replaceObjectAtIndex(uint64_t index, VXObject* object);
    void reverseObjects();
    /// Shrinks the capacity to the count (at least 1).
    void reduceMemoryFootprint();

    void makeObjectsPerformSelector(VXSelector<> selector);
    void makeObjectsPerformSelector(VXSelector<VXObject*> selector, VXObject* object);
    /// target performs selector with each object in turn.
    void makeObjectPerformSelectorWithArrayObjects(VXObject* target, VXSelector<VXObject*> selector);

    /// Stable; a pair is swapped only when the comparator answers exactly 1.
    void insertionSortUsingCFuncComparator(vxArrayComparator comparator);
    /// Not stable; the comparator gets pointers to slots.
    void qsortUsingCFuncComparator(vxArrayComparator comparator);
    /// Stable; the comparator gets pointers to slots.
    void mergesortLUsingCFuncComparator(vxArrayComparator comparator);
    /// Stable insertion sort asking each object to compare itself with its right neighbour.
    void insertionSort(VXComparisonSelector selector);
    /// Merge sort by the named comparison (see sortUsingFunction for the order of equals).
    void sortUsingSelector(VXComparisonSelector selector);
    /// Ascending merge sort; objects that compare equal come out in reverse of their prior order.
    void sortUsingFunction(VXArrayFunctionComparator comparator, void* context);

    /// A new array of the same objects, retained again (the copy of the object model: caller owns it).
    Ref<VXArray> copy() const;

    /// "<VXArray = 0x…> = ( <a>, <b>, )"
    std::string description() const override;

    /// Fast enumeration: the slots themselves. Do not add or remove while walking.
    VXObject** begin() const { return data->slots; }
    VXObject** end() const { return data->slots + data->count; }

    vxArray* data = nullptr;

protected:
    VXArray() = default;
    ~VXArray() override;
};
