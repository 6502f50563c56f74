// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdlib>
#include <vector>

// Platform
#include "platform/KeyedArchive.h"

// Vexel
#include "engine/base/VXArray.h"

namespace {

// Test object ordered by value alone. The tag rides along so the description shows which of
// several equal keys ended where, and a tag of 0 prints nothing.
class Key : public VXObject {
    VX_CLASS(Key)
    bool init(int value, char tag) { value_ = value; tag_ = tag; return true; }
    int compare(Key* other) { return value_ > other->value_ ? 1 : (value_ < other->value_ ? -1 : 0); }
    std::string description() const override { return std::to_string(value_) + (tag_ ? std::string(1, tag_) : ""); }
    int value_ = 0;
    char tag_ = 0;
};

Key* key(int value, char tag = 0) { return vxCreate<Key>([&](Key& k) { return k.init(value, tag); }); }

/// "1a 0 …": value and tag of each object in order.
std::string spell(const VXArray* array) {
    // Every description is followed by a comma, including the last, and an empty array spells as
    // "".
    std::string text;
    for (VXObject* object : *array) text += object->description() + ",";
    return text;
}

VXArray* arrayOf(std::initializer_list<VXObject*> objects) {
    VXArray* array = VXArray::array();
    for (VXObject* object : objects) array->addObject(object);
    return array;
}

// A new array starts with capacity 2. Inserting at 0 shifts the two earlier objects up by one.
TEST(VXArrayTest, AddsEnumeratesAndAnswersByIndex) {
    VXArray* array = VXArray::array();
    EXPECT_EQ(array->capacity(), 2u);
    Key* a = key(1, 'a');
    array->addObject(a);
    array->addObject(key(2, 'b'));
    array->insertObject(key(0, 'z'), 0);
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(spell(array), "0z,1a,2b,");
    EXPECT_EQ(array->objectAtIndex(1), a);
    EXPECT_EQ(array->indexOfObject(a), 1u);
    EXPECT_TRUE(array->containsObject(a));
    EXPECT_EQ(array->indexOfObject(key(1, 'a')), NSNotFound) << "identity, not equality";
    EXPECT_EQ(array->lastObject()->description(), "2b");
}

// Each case fills keys 0..count−1 and applies one change. Fast removal moves the last object into
// the freed slot, so 0,1,2 becomes 2,1. Exchanging with an absent object changes nothing. After
// growing to hold five keys the capacity is 8, removeAllObjects keeps it, and shrinking the empty
// array leaves 1.
TEST(VXArrayTest, EdgeCasesOfRemovalReversalAndFootprint) {
    struct Case {
        const char* name;
        int count;
        void (*change)(VXArray*);
        const char* expected;
        uint64_t capacity;  // 0: not checked
    };
    const Case cases[] = {
        {"fast removal of the first of three", 3, [](VXArray* a) { a->fastRemoveObjectAtIndex(0); }, "2,1,", 0},
        {"reverse five", 5, [](VXArray* a) { a->reverseObjects(); }, "4,3,2,1,0,", 0},
        {"reverse one", 1, [](VXArray* a) { a->reverseObjects(); }, "0,", 0},
        {"remove last", 3, [](VXArray* a) { a->removeLastObject(); }, "0,1,", 0},
        {"remove last of none is a no-op", 0, [](VXArray* a) { a->removeLastObject(); }, "", 0},
        {"exchange by index", 3, [](VXArray* a) { a->exchangeObjectAtIndex(0, 2); }, "2,1,0,", 0},
        {"exchange with an absent object", 3,
         [](VXArray* a) { a->exchangeObject(a->objectAtIndex(0), key(7)); }, "0,1,2,", 0},
        {"exchange two present objects", 3,
         [](VXArray* a) { a->exchangeObject(a->objectAtIndex(0), a->objectAtIndex(1)); }, "1,0,2,", 0},
        {"replace", 3, [](VXArray* a) { a->replaceObjectAtIndex(1, key(9)); }, "0,9,2,", 0},
        {"replace with itself", 3, [](VXArray* a) { a->replaceObjectAtIndex(1, a->objectAtIndex(1)); }, "0,1,2,", 0},
        {"remove all keeps capacity", 5, [](VXArray* a) { a->removeAllObjects(); }, "", 8},
        {"empty footprint with capacity 8", 5,
         [](VXArray* a) { a->removeAllObjects(); a->reduceMemoryFootprint(); }, "", 1},
    };
    for (const Case& c : cases) {
        VXArray* array = VXArray::array();
        for (int i = 0; i < c.count; ++i) array->addObject(key(i));
        c.change(array);
        EXPECT_EQ(spell(array), c.expected) << c.name;
        if (c.capacity) {
            EXPECT_EQ(array->capacity(), c.capacity) << c.name;
        }
    }
}

// After owner.reset the array holds the only reference. Replacing the object with itself must
// retain before releasing, or the object would be freed midway; a retain count of 1 afterwards
// shows the net is unchanged.
TEST(VXArrayTest, ReplaceRetainsTheNewObjectBeforeReleasingTheOld) {
    VXArray* array = VXArray::array();
    Ref<Key> owner = vxNew<Key>([](Key& k) { return k.init(1, 'x'); });
    Key* only = owner.get();
    array->addObject(only);
    owner.reset();  // the array now holds the only reference
    array->replaceObjectAtIndex(0, only);
    EXPECT_EQ(array->objectAtIndex(0), only);
    EXPECT_EQ(only->retainCount(), 1u);
}

// All four keys of value 1 compare equal, and they come out in the reverse of their insertion
// order (d, c, b, a) after the 0.
TEST(VXArrayTest, SortUsingFunctionPutsEqualsInReverseOrder) {
    VXArray* array = arrayOf({key(1, 'a'), key(1, 'b'), key(1, 'c'), key(0), key(1, 'd')});
    array->sortUsingFunction([](VXObject* a, VXObject* b, void*) { return static_cast<Key*>(a)->compare(static_cast<Key*>(b)); },
                             nullptr);
    EXPECT_EQ(spell(array), "0,1d,1c,1b,1a,");
}

// Eleven values, with 3 repeated, must come out ascending from all five sort entry points.
TEST(VXArrayTest, EverySortOrdersAscending) {
    struct Case {
        const char* name;
        void (*sort)(VXArray*);
    };
    // The C comparators receive pointers to the array's slots, hence the Key* const* dereference.
    static const auto byValue = [](const void* a, const void* b) {
        return (*static_cast<Key* const*>(a))->compare(*static_cast<Key* const*>(b));
    };
    const Case cases[] = {
        {"insertionSortUsingCFuncComparator", [](VXArray* a) { a->insertionSortUsingCFuncComparator(byValue); }},
        {"qsortUsingCFuncComparator", [](VXArray* a) { a->qsortUsingCFuncComparator(byValue); }},
        {"mergesortLUsingCFuncComparator", [](VXArray* a) { a->mergesortLUsingCFuncComparator(byValue); }},
        {"insertionSort", [](VXArray* a) { a->insertionSort(vx_comparison(Key, compare)); }},
        {"sortUsingSelector", [](VXArray* a) { a->sortUsingSelector(vx_comparison(Key, compare)); }},
    };
    for (const Case& c : cases) {
        VXArray* array = VXArray::array();
        for (int value : {5, 3, 8, 1, 9, 2, 7, 0, 6, 4, 3}) array->addObject(key(value));
        c.sort(array);
        EXPECT_EQ(spell(array), "0,1,2,3,3,4,5,6,7,8,9,") << c.name;
    }
}

// Counts decide first, then objects are compared pairwise in order. Two empty arrays are equal,
// and a nullptr other is never equal.
TEST(VXArrayTest, IsEqualToArrayComparesCountsThenObjects) {
    Key* a = key(1);
    Key* b = key(2);
    struct Case {
        VXArray* receiver;
        VXArray* other;
        bool expected;
    };
    const Case cases[] = {
        {arrayOf({a, b}), arrayOf({a, b}), true},
        {arrayOf({a, b}), arrayOf({b, a}), false},
        {arrayOf({a}), arrayOf({a, b}), false},
        {arrayOf({a, b}), arrayOf({a}), false},
        {arrayOf({}), arrayOf({a}), false},
        {arrayOf({}), arrayOf({}), true},
        {arrayOf({a}), nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.receiver->isEqualToArray(c.other), c.expected) << spell(c.receiver);
}

TEST(VXArrayTest, RandomObjectAnswersNoneWhenEmptyAndAStoredObjectOtherwise) {
    EXPECT_EQ(VXArray::array()->randomObject(), nullptr);
    VXArray* array = arrayOf({key(1), key(2), key(3)});
    // A fixed seed keeps the 1000 draws the same from run to run.
    srandom(1);
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(array->containsObject(array->randomObject()));
}

TEST(VXArrayTest, RandomObjectNeverIndexesPastTheEndWhenTheDrawRoundsUpToOne) {
    // random() answers at most 2^31 − 1; in single precision that divides to exactly 1.
    VXArray* array = arrayOf({key(1)});
    // With one object the only valid index is 0, so every seed must yield it.
    for (unsigned seed = 0; seed < 2000; ++seed) {
        srandom(seed);
        EXPECT_EQ(array->randomObject(), array->objectAtIndex(0));
    }
}

TEST(VXArrayTest, CopiesAndPlatformArraysHoldTheSameObjects) {
    VXArray* array = arrayOf({key(1), key(2)});
    Ref<VXArray> copy = array->copy();
    EXPECT_NE(copy.get(), array);
    EXPECT_TRUE(copy->isEqualToArray(array));
    // The retain count of 3 is the one the test's own message accounts for.
    EXPECT_EQ(array->objectAtIndex(0)->retainCount(), 3u) << "pool, array and copy";

    VXPlatformArray platform = array->getNSArray();
    ASSERT_EQ(platform.size(), 2u);
    VXArray* fromPlatform = VXArray::arrayWithNSArray(platform);
    EXPECT_TRUE(fromPlatform->isEqualToArray(array));
    EXPECT_TRUE(VXArray::arrayWithArray(array)->isEqualToArray(array));
    // A requested capacity of 0 gives capacity 1.
    EXPECT_EQ(VXArray::arrayWithCapacity(0)->capacity(), 1u);
}

// Trace with 1,2,3,1: removeObject drops only the first 1, leaving 2,3,1. Removing {3,1} leaves 2.
// Adding {1,3} gives 2,1,3. Fast removal of 2 moves 3 into its slot, giving 3,1. Removing index 0
// leaves 1.
TEST(VXArrayTest, RemovalsByObjectAndArray) {
    Key* a = key(1);
    Key* b = key(2);
    Key* c = key(3);
    VXArray* array = arrayOf({a, b, c, a});
    array->removeObject(a);
    EXPECT_EQ(spell(array), "2,3,1,");
    array->removeObjectsInArray(arrayOf({c, a}));
    EXPECT_EQ(spell(array), "2,");
    array->addObjectsFromArray(arrayOf({a, c}));
    array->fastRemoveObject(b);
    EXPECT_EQ(spell(array), "3,1,");
    array->removeObjectAtIndex(0);
    EXPECT_EQ(spell(array), "1,");
}

TEST(VXArrayTest, DescriptionListsTheObjects) {
    VXArray* array = arrayOf({key(1, 'a'), key(2, 'b')});
    const std::string text = array->description();
    // rfind with start 0 succeeds only if the text begins with the prefix.
    EXPECT_EQ(text.rfind("<VXArray = 0x", 0), 0u) << text;
    EXPECT_NE(text.find("> = ( 1a, 2b, )"), std::string::npos) << text;
}

// Codable test object that archives a single int under the key "rank".
class Card : public VXObject, public platform::KeyedCoding {
    VX_CLASS(Card)
    bool init(int rank) { rank_ = rank; return true; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodeInt(rank_, "rank"); }
    int rank_ = 0;
};

// Three Cards are archived in order, while the Key is not codable and is dropped. The decoder
// block rebuilds only Cards, answering nullptr for any other class, so exactly three objects come
// back with their ranks in the original order.
TEST(VXArrayTest, ArchivesItsCodableObjectsInOrder) {
    VXArray* array = VXArray::array();
    for (int rank : {3, 1, 2}) array->addObject(vxCreate<Card>([&](Card& c) { return c.init(rank); }));
    array->addObject(key(9));  // not codable: left out
    platform::KeyedArchiver archiver;
    array->encodeWithCoder(archiver);
    const std::vector<uint8_t> bytes = archiver.encodedData();

    auto unarchiver = platform::KeyedUnarchiver::forReadingWithData(bytes);
    ASSERT_TRUE(unarchiver);
    VXArray* decoded = vxCreate<VXArray>([&](VXArray& a) {
        return a.initWithCoder(*unarchiver, [](const platform::KeyedUnarchiver& fields) -> VXObject* {
            if (fields.archivedClassName() != "Card") return nullptr;
            const int rank = fields.decodeIntForKey("rank");
            return vxCreate<Card>([&](Card& c) { return c.init(rank); });
        });
    });
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->count(), 3u);
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<Card*>(decoded->objectAtIndex(i))->rank_, static_cast<Card*>(array->objectAtIndex(i))->rank_);
}

// The bounds check is an assert, so the death test runs only when NDEBUG is unset, and it expects
// the message "beyond the count".
TEST(VXArrayDeathTest, ObjectAtIndexBeyondTheCountIsCaughtInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off";
#else
    VXArray* array = arrayOf({key(1)});
    EXPECT_DEATH(array->objectAtIndex(1), "beyond the count");
#endif
}

}  // namespace
