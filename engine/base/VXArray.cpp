/*
 * Wraps one vxArray record held in data and forwards most operations to the objArray functions
 * that manage the stored objects. The static constructors go through vxCreate and copy goes
 * through vxNew, and each runs one init that first allocates the record, sized to the incoming
 * count. Archiving writes the codable elements under one key, and decoding rebuilds them through a
 * caller-supplied function. The merge sort in sortUsingFunction works in place through
 * replaceObjectAtIndex, with a side buffer of raw pointers and a retained snapshot that keeps them
 * valid.
 */
#include "engine/base/VXArray.h"

// STD
#include <cassert>
#include <cstdio>
#include <cstdlib>

// Platform
#include "platform/KeyedArchive.h"

namespace {

constexpr const char* kArchiveKey = "nsarray";

}  // namespace

VXArray* VXArray::array() { return vxCreate<VXArray>(); }

VXArray* VXArray::arrayWithCapacity(uint64_t capacity) {
    return vxCreate<VXArray>([&](VXArray& a) { return a.initWithCapacity(capacity); });
}

VXArray* VXArray::arrayWithArray(const VXArray* other) {
    return vxCreate<VXArray>([&](VXArray& a) { return a.initWithArray(other); });
}

VXArray* VXArray::arrayWithNSArray(const VXPlatformArray& other) {
    return vxCreate<VXArray>([&](VXArray& a) { return a.initWithNSArray(other); });
}

bool VXArray::init() { return initWithCapacity(2); }

bool VXArray::initWithCapacity(uint64_t capacity) {
    // A failed allocation leaves data null and makes the init fail, so the create functions can
    // report it.
    data = objArrayNew(capacity);
    return data != nullptr;
}

bool VXArray::initWithArray(const VXArray* other) {
    // A nullptr other asks for capacity 0, and addObjectsFromArray then ignores it.
    if (!initWithCapacity(other ? other->count() : 0)) return false;
    addObjectsFromArray(other);
    return true;
}

bool VXArray::initWithNSArray(const VXPlatformArray& other) {
    if (!initWithCapacity(other.size())) return false;
    addObjectsFromNSArray(other);
    return true;
}

bool VXArray::initWithCoder(const platform::KeyedUnarchiver& coder,
                           const std::function<VXObject*(const platform::KeyedUnarchiver&)>& decodeElement) {
    const std::vector<platform::KeyedUnarchiver> elements = coder.decodersForObjects(kArchiveKey);
    if (!initWithCapacity(elements.size())) return false;
    // Appends without resizing, because the record was sized to the element count. Elements
    // dropped by decodeElement only leave spare capacity.
    for (const platform::KeyedUnarchiver& element : elements)
        if (VXObject* object = decodeElement(element)) objArrayAppend(data, object);
    return true;
}

void VXArray::encodeWithCoder(platform::KeyedArchiver& coder) const {
    std::vector<const platform::KeyedCoding*> codable;
    codable.reserve(data->count);
    for (VXObject* object : *this)
        if (auto* coding = dynamic_cast<const platform::KeyedCoding*>(object)) codable.push_back(coding);
    coder.encodeObjects(codable, kArchiveKey);
}

VXArray::~VXArray() { objArrayFree(data); }

uint64_t VXArray::indexOfObject(const VXObject* object) const { return objArrayIndexOf(data, object); }

bool VXArray::containsObject(const VXObject* object) const { return objArrayContains(data, object); }

VXObject* VXArray::objectAtIndex(uint64_t index) const {
    assert(index < data->count && "VXArray::objectAtIndex: index beyond the count");
    return data->slots[index];
}

VXObject* VXArray::lastObject() const { return data->count > 0 ? data->slots[data->count - 1] : nullptr; }

VXObject* VXArray::randomObject() const {
    if (data->count == 0) return nullptr;
    // random() yields 0..2^31−1, so dividing by 2^31 gives r in [0, 1) before float rounding. For
    // example, with 10 objects, r = 0.37 picks index 3.
    const float r = static_cast<float>(random()) / 2147483648.0f;
    uint64_t index = static_cast<uint64_t>(r * static_cast<float>(data->count));
    // Single precision rounds the largest draws up to 1, which would index one past the end.
    if (index >= data->count) index = data->count - 1;
    return data->slots[index];
}

VXPlatformArray VXArray::getNSArray() const { return VXPlatformArray(begin(), end()); }

bool VXArray::isEqualToArray(const VXArray* other) const {
    // Counts are compared first: walking a shorter other array would read past its end.
    if (!other || other->count() != count()) return false;
    // Compares pointers only: two arrays holding different but equal-looking objects are not
    // equal.
    for (uint64_t i = 0; i < data->count; ++i)
        if (data->slots[i] != other->data->slots[i]) return false;
    return true;
}

void VXArray::addObject(VXObject* object) { objArrayAppendWithResize(data, object); }

void VXArray::addObjectsFromArray(const VXArray* other) {
    if (other) objArrayAppendArrayWithResize(data, other->data);
}

void VXArray::addObjectsFromNSArray(const VXPlatformArray& other) {
    // Capacity grows once for all incoming objects, so each append in the loop needs no resize.
    objArrayEnsureExtraCapacity(data, other.size());
    for (const Ref<VXObject>& object : other) objArrayAppend(data, object.get());
}

void VXArray::insertObject(VXObject* object, uint64_t index) { objArrayInsertAt(data, object, index); }

void VXArray::removeObject(const VXObject* object) { objArrayRemove(data, object); }

void VXArray::removeObjectAtIndex(uint64_t index) { objArrayRemoveAt(data, index); }

void VXArray::removeObjectsInArray(const VXArray* other) {
    if (other) objArrayRemoveArray(data, other->data);
}

void VXArray::fastRemoveObject(const VXObject* object) { objArrayFastRemove(data, object); }

void VXArray::fastRemoveObjectAtIndex(uint64_t index) { objArrayFastRemoveAt(data, index); }

void VXArray::removeLastObject() {
    if (data->count > 0) objArrayRemoveAt(data, data->count - 1);
}

void VXArray::removeAllObjects() { objArrayRemoveAll(data); }

void VXArray::exchangeObject(const VXObject* object1, const VXObject* object2) {
    const uint64_t index1 = objArrayIndexOf(data, object1);
    // Returns before the second search when the first object is absent, leaving the array
    // unchanged.
    if (index1 == NSNotFound) return;
    const uint64_t index2 = objArrayIndexOf(data, object2);
    if (index2 == NSNotFound) return;
    objArraySwap(data, index1, index2);
}

void VXArray::exchangeObjectAtIndex(uint64_t index1, uint64_t index2) { objArraySwap(data, index1, index2); }

void VXArray::replaceObjectAtIndex(uint64_t index, VXObject* object) {
    assert(index < data->count && "VXArray::replaceObjectAtIndex: index beyond the count");
    // After the insert, the old object sits at index + 1, which is the slot removed. For example,
    // replacing B at 1 in [A, B, C] gives [A, X, B, C], then [A, X, C].
    objArrayInsertAt(data, object, index);
    objArrayRemoveAt(data, index + 1);
}

void VXArray::reverseObjects() {
    if (data->count < 2) return;
    // For count 5 this swaps 0↔4 and 1↔3, and the middle slot 2 stays put.
    for (uint64_t i = 0; i < data->count / 2; ++i) objArraySwap(data, i, data->count - 1 - i);
}

void VXArray::reduceMemoryFootprint() { objArrayShrink(data); }

void VXArray::makeObjectsPerformSelector(VXSelector<> selector) { objArrayMakePerform(data, selector); }

void VXArray::makeObjectsPerformSelector(VXSelector<VXObject*> selector, VXObject* object) {
    objArrayMakePerformWithObject(data, selector, object);
}

void VXArray::makeObjectPerformSelectorWithArrayObjects(VXObject* target, VXSelector<VXObject*> selector) {
    objArrayPerformWithEach(data, selector, target);
}

void VXArray::insertionSortUsingCFuncComparator(vxArrayComparator comparator) { arrayInsertionSort(data, comparator); }

void VXArray::qsortUsingCFuncComparator(vxArrayComparator comparator) {
    // std::qsort hands the comparator pointers to slots (VXObject**), not the objects themselves.
    std::qsort(data->slots, data->count, sizeof(VXObject*), comparator);
}

void VXArray::mergesortLUsingCFuncComparator(vxArrayComparator comparator) {
    arrayMergeSort(data, sizeof(VXObject*), comparator);
}

void VXArray::insertionSort(VXComparisonSelector selector) {
    if (data->count < 2) return;
    VXObject** slots = data->slots;
    for (uint64_t p = 1; p < data->count; ++p) {
        // Moves slot j left while its left neighbour compares as exactly 1. Neighbours answering 0
        // or −1 are never swapped, which keeps equal objects in order.
        for (uint64_t j = p; j > 0 && selector.invoke(slots[j - 1], slots[j]) == 1; --j)
            objArraySwap(data, j - 1, j);
    }
}

void VXArray::sortUsingSelector(VXComparisonSelector selector) {
    // The captureless lambda converts to the comparator function pointer, and the selector travels
    // through the context.
    sortUsingFunction([](VXObject* a, VXObject* b, void* context) {
        return static_cast<VXComparisonSelector*>(context)->invoke(a, b);
    }, &selector);
}

void VXArray::sortUsingFunction(VXArrayFunctionComparator comparator, void* context) {
    // Signed so that m can step below zero to end the inner loop.
    const int64_t count = static_cast<int64_t>(data->count);
    if (count < 2) return;
    // Every object stays alive while replaceObjectAtIndex drops and re-adds it.
    const VXPlatformArray keepAlive = getNSArray();
    // A left run holds min(s, count − s) objects, never more than count / 2, so this buffer always
    // fits it.
    std::vector<VXObject*> buffer(count / 2 + 1);
    for (int64_t s = 1; s < count; s *= 2) {
        // Runs are paired from the end, with m the last index of a left run and m+1..m+s its right
        // run. For count 5 and s = 1, this merges 3–4, then 1–2, and index 0 waits. For s = 2 it
        // merges 1..2 with 3..4, and for s = 4 it merges 0 with 1..4.
        for (int64_t m = count - 1 - s; m >= 0; m -= 2 * s) {
            const int64_t low = m - s + 1 > 0 ? m - s + 1 : 0;
            const int64_t high = m + s;
            int64_t buffered = 0;
            for (int64_t i = low; i <= m; ++i) buffer[buffered++] = objectAtIndex(i);
            int64_t b = 0, right = m + 1, out = low;
            while (b < buffered && right <= high) {
                VXObject* rightObject = objectAtIndex(right);
                // Exactly 1 takes the buffered (left) object; anything else the right one.
                if (comparator(rightObject, buffer[b], context) == 1) {
                    replaceObjectAtIndex(out++, buffer[b++]);
                } else {
                    replaceObjectAtIndex(out++, rightObject);
                    ++right;
                }
            }
            while (b < buffered) replaceObjectAtIndex(out++, buffer[b++]);
        }
    }
}

Ref<VXArray> VXArray::copy() const {
    return vxNew<VXArray>([&](VXArray& a) { return a.initWithArray(this); });
}

std::string VXArray::description() const {
    char head[64];
    std::snprintf(head, sizeof head, "<%s = %p> = ( ", className(), static_cast<const void*>(this));
    std::string text = head;
    for (VXObject* object : *this) text += object->description() + ", ";
    return text + ")";
}
