// GoogleTest
#include <gtest/gtest.h>

// STD
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/vxObjectArray.h"

namespace {

// A VXObject with a key, a call counter and a record of keys it was given, so perform and sort
// results can be observed. alive counts live Items so that TearDown can detect a reference kept or
// lost.
class Item : public VXObject {
    VX_CLASS(Item)
    bool init(int key) { key_ = key; return true; }
    void bump() { ++bumps_; }
    // Records the key of the object passed. The cast expects other to be an Item.
    void take(VXObject* other) { taken_.push_back(static_cast<Item*>(other)->key_); }
    int key_ = 0;
    int bumps_ = 0;
    std::vector<int> taken_;
    static int alive;

protected:
    Item() { ++alive; }
    ~Item() override { --alive; }
};
int Item::alive = 0;

// Makes an Item through vxNew, running init with the key. The returned Ref holds one reference.
Ref<Item> item(int key) { return vxNew<Item>([&](Item& i) { return i.init(key); }); }

// Reads the keys in slot order from 0 up to count, ignoring unused capacity.
std::vector<int> keys(const vxArray* array) {
    std::vector<int> out;
    for (uint64_t i = 0; i < array->count; ++i) out.push_back(static_cast<Item*>(array->slots[i])->key_);
    return out;
}

// A qsort-style comparator. a and b point at slots, so each is a pointer to an Item pointer. It
// answers 1, −1 or 0.
int compareKeys(const void* a, const void* b) {
    const int ka = (*static_cast<Item* const*>(a))->key_, kb = (*static_cast<Item* const*>(b))->key_;
    return ka > kb ? 1 : (ka < kb ? -1 : 0);
}

class ObjArrayTest : public ::testing::Test {
public:
    // Drops the array first, then the test's Refs. Once both are gone every Item must be
    // destroyed, so any extra retain or missing release leaves alive away from zero.
    void TearDown() override {
        array.reset();
        items.clear();
        EXPECT_EQ(Item::alive, 0) << "the array kept or lost a reference";
    }
    /// Fills the array with new items of these keys (the test keeps one reference each too).
    void fill(std::initializer_list<int> ks) {
        for (int k : ks) {
            items.push_back(item(k));
            // The array retains the item, so each one ends up with two references: the test's and
            // the array's.
            objArrayAppendWithResize(array.get(), items.back());
        }
    }
    // vxArrayPtr frees the array on reset or destruction. objArrayNew(0) still gets one slot, as
    // the first test checks.
    vxArrayPtr array{objArrayNew(0)};
    std::vector<Ref<Item>> items;
};

TEST_F(ObjArrayTest, GrowsByDoublingFromAtLeastOneSlot) {
    EXPECT_EQ(array->capacity, 1u);
    const uint64_t expected[] = {1, 2, 4};
    for (uint64_t capacity : expected) {
        // Each fill appends one item whose key is the current count. The capacity goes 1, 2, 4
        // after the first, second and third append.
        fill({static_cast<int>(array->count)});
        EXPECT_EQ(array->capacity, capacity);
    }
    EXPECT_EQ(keys(array.get()), (std::vector<int>{0, 1, 2}));
}

TEST_F(ObjArrayTest, RetainsWhatItStoresAndReleasesWhatItDrops) {
    fill({1});
    EXPECT_EQ(items[0]->retainCount(), 2u);
    objArrayRemoveAt(array.get(), 0);
    EXPECT_EQ(items[0]->retainCount(), 1u);
    fill({2, 3});
    objArrayRemoveAll(array.get());
    EXPECT_EQ(array->count, 0u);
    EXPECT_EQ(array->capacity, 2u) << "removing all keeps the capacity";
    for (const Ref<Item>& i : items) EXPECT_EQ(i->retainCount(), 1u);
}

TEST_F(ObjArrayTest, FreeReleasesEveryObjectAndIgnoresNull) {
    fill({1, 2});
    items.clear();
    EXPECT_EQ(Item::alive, 2);
    array.reset();
    EXPECT_EQ(Item::alive, 0);
    objArrayFree(nullptr);
}

TEST_F(ObjArrayTest, SearchesAndRemovalsUseIdentityAndTheFirstOccurrence) {
    fill({1, 2});
    objArrayAppendWithResize(array.get(), items[0]);  // [1, 2, 1]
    Ref<Item> twin = item(1);                          // equal key, another object
    EXPECT_EQ(objArrayIndexOf(array.get(), items[0]), 0u);
    // Lookup compares pointers, not keys: twin has key 1 but is another object, so the answer is
    // NSNotFound.
    EXPECT_EQ(objArrayIndexOf(array.get(), twin), NSNotFound);
    EXPECT_FALSE(objArrayContains(array.get(), twin));
    // Removing an object that is not present changes nothing.
    objArrayRemove(array.get(), twin);
    EXPECT_EQ(array->count, 3u);
    // Only the first occurrence, at index 0, goes: [1, 2, 1] becomes [2, 1].
    objArrayRemove(array.get(), items[0]);
    EXPECT_EQ(keys(array.get()), (std::vector<int>{2, 1}));
    EXPECT_EQ(items[0]->retainCount(), 2u) << "the second occurrence still holds its reference";
}

TEST_F(ObjArrayTest, OrderedAndFastRemovals) {
    struct Case {
        const char* name;
        void (*remove)(vxArray*, ObjArrayTest&);
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"removeAt 0", [](vxArray* a, ObjArrayTest&) { objArrayRemoveAt(a, 0); }, {2, 3}},
        {"removeAt last", [](vxArray* a, ObjArrayTest&) { objArrayRemoveAt(a, 2); }, {1, 2}},
        {"fastRemoveAt 0", [](vxArray* a, ObjArrayTest&) { objArrayFastRemoveAt(a, 0); }, {3, 2}},
        {"fastRemoveAt last", [](vxArray* a, ObjArrayTest&) { objArrayFastRemoveAt(a, 2); }, {1, 2}},
        {"fastRemove middle", [](vxArray* a, ObjArrayTest& t) { objArrayFastRemove(a, t.items[1]); }, {1, 3}},
        {"remove middle", [](vxArray* a, ObjArrayTest& t) { objArrayRemove(a, t.items[1]); }, {1, 3}},
    };
    // Each case refills [1, 2, 3]. Ordered removals shift later slots down, while fast removals
    // move the last slot into the gap, so removing index 0 fast gives [3, 2]. Removing the last
    // slot gives the same result either way.
    for (const Case& c : cases) {
        objArrayRemoveAll(array.get());
        // Both are cleared so that items[1] is the key-2 item of this fill, as the middle removals
        // expect.
        items.clear();
        fill({1, 2, 3});
        c.remove(array.get(), *this);
        EXPECT_EQ(keys(array.get()), c.expected) << c.name;
    }
}

TEST_F(ObjArrayTest, InsertAtMovesLaterSlotsUpAndGrows) {
    fill({1, 3});
    Ref<Item> two = item(2), four = item(4), zero = item(0);
    // Capacity trace: [1, 3] has capacity 2. Inserting the third item grows it to 4, and inserting
    // the fifth grows it to 8.
    objArrayInsertAt(array.get(), two, 1);
    objArrayInsertAt(array.get(), four, 3);  // at the count: nothing to move
    objArrayInsertAt(array.get(), zero, 0);
    EXPECT_EQ(keys(array.get()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(array->capacity, 8u);
}

TEST_F(ObjArrayTest, AppendArrayAndRemoveArray) {
    fill({1, 2, 3});
    vxArrayPtr other(objArrayNew(1));
    objArrayAppendWithResize(other.get(), items[2]);
    objArrayAppendWithResize(other.get(), items[0]);
    // Appends other's items in their order after the existing ones: [1, 2, 3] followed by [3, 1].
    objArrayAppendArrayWithResize(array.get(), other.get());
    EXPECT_EQ(keys(array.get()), (std::vector<int>{1, 2, 3, 3, 1}));
    // Each of other's items removes its first occurrence. The 3 at index 2 goes, then the 1 at
    // index 0, leaving [2, 3, 1].
    objArrayRemoveArray(array.get(), other.get());
    EXPECT_EQ(keys(array.get()), (std::vector<int>{2, 3, 1}));
}

TEST_F(ObjArrayTest, EnsureExtraCapacityAndShrink) {
    // Asking for 5 more on an empty one-slot array gives capacity 8. Asking for 8 afterwards needs
    // no growth.
    objArrayEnsureExtraCapacity(array.get(), 5);
    EXPECT_EQ(array->capacity, 8u);
    objArrayEnsureExtraCapacity(array.get(), 8);
    EXPECT_EQ(array->capacity, 8u) << "already fits";
    objArrayShrink(array.get());
    EXPECT_EQ(array->capacity, 1u) << "an empty array shrinks to one slot";
    fill({1, 2, 3});
    objArrayShrink(array.get());
    // Shrink sets the capacity to the count, 3 here.
    EXPECT_EQ(array->capacity, 3u);
}

TEST_F(ObjArrayTest, PerformOperations) {
    fill({1, 2});
    // makePerform calls the named member, bump, on each item once.
    objArrayMakePerform(array.get(), vx_selector(Item, bump));
    EXPECT_EQ(items[0]->bumps_, 1);
    EXPECT_EQ(items[1]->bumps_, 1);
    Ref<Item> collector = item(9);
    // PerformWithEach calls take on collector once per item, passing that item, so collector
    // records 1 and then 2.
    objArrayPerformWithEach(array.get(), vx_selector(Item, take), collector);
    EXPECT_EQ(collector->taken_, (std::vector<int>{1, 2}));
    // MakePerformWithObject works the other way round: each item calls take with collector, so
    // each records 9.
    objArrayMakePerformWithObject(array.get(), vx_selector(Item, take), collector);
    EXPECT_EQ(items[0]->taken_, (std::vector<int>{9}));
    EXPECT_EQ(items[1]->taken_, (std::vector<int>{9}));
}

TEST_F(ObjArrayTest, SortsAreAscendingAndStable) {
    struct Case {
        const char* name;
        void (*sort)(vxArray*);
    };
    const Case cases[] = {
        {"insertion", [](vxArray* a) { arrayInsertionSort(a, compareKeys); }},
        {"merge", [](vxArray* a) { EXPECT_EQ(arrayMergeSort(a, sizeof(VXObject*), compareKeys), 0); }},
    };
    for (const Case& c : cases) {
        objArrayRemoveAll(array.get());
        items.clear();
        fill({5, 1, 4, 1, 3, 9, 2, 1, 0, 7, 4});
        // The three items with key 1 are kept in fill order, so sorted slots 1..3 can be compared
        // with them to check stability. The merge sort takes the element size and must answer 0.
        std::vector<VXObject*> ones;
        for (const Ref<Item>& i : items)
            if (i->key_ == 1) ones.push_back(i.get());
        c.sort(array.get());
        EXPECT_EQ(keys(array.get()), (std::vector<int>{0, 1, 1, 1, 2, 3, 4, 4, 5, 7, 9})) << c.name;
        EXPECT_EQ(std::vector<VXObject*>(array->slots + 1, array->slots + 4), ones) << c.name << ": equal keys reordered";
    }
}

TEST_F(ObjArrayTest, InsertionSortMovesOnlyOnAnAnswerOfExactlyOne) {
    fill({3, 2, 1});
    // A comparator that always answers 2, a positive value, leaves [3, 2, 1] as it was. The sort
    // moves an element only on an answer of exactly 1.
    arrayInsertionSort(array.get(), [](const void*, const void*) { return 2; });
    EXPECT_EQ(keys(array.get()), (std::vector<int>{3, 2, 1}));
}

TEST(ValueArrayTest, InsertsAndRemovesPlainValues) {
    vxValueArrayPtr values(valueArrayNew(0));
    ASSERT_EQ(values->capacity, 1u);
    // Replaced with an array of capacity 4, enough room for the four inserts below.
    values.reset(valueArrayNew(4));
    valueArrayInsertAt(values.get(), 30, 0);
    valueArrayInsertAt(values.get(), 10, 0);
    valueArrayInsertAt(values.get(), 20, 1);
    // The inserts build [30], then [10, 30], then [10, 20, 30]. Inserting 40 at index 3, equal to
    // the count, appends it.
    valueArrayInsertAt(values.get(), 40, 3);
    EXPECT_EQ(std::vector<uint64_t>(values->slots, values->slots + values->count), (std::vector<uint64_t>{10, 20, 30, 40}));
    valueArrayRemoveAt(values.get(), 1);
    EXPECT_EQ(std::vector<uint64_t>(values->slots, values->slots + values->count), (std::vector<uint64_t>{10, 30, 40}));
    valueArrayFree(nullptr);
}

TEST(ObjArrayDeathTest, IndexBeyondTheCountIsCaughtInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off";
#else
    vxArrayPtr array(objArrayNew(2));
    // objArrayNew(2) has capacity but a count of 0, so index 0 is already past the count and the
    // debug assert fires.
    EXPECT_DEATH(objArrayRemoveAt(array.get(), 0), "beyond the count");
    EXPECT_DEATH(objArraySwap(array.get(), 0, 1), "beyond the count");
#endif
}

}  // namespace
