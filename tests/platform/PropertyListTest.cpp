// Property-list values: forgiving reads, lookups, editing, and reading files. Parsing and
// writing the formats are the codec's (tests/platform/plist/).

// STD
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// POSIX
#include <sys/stat.h>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/support/TemporaryDirectory.h"

using platform::PropertyList;

// Each row gives what one value reads as an integer, a real, a boolean and a string. Strings may
// carry leading spaces and a sign. Reals cut toward zero (2.9 gives 2, −2.9 gives −2). NaN and
// 1e300, which no int64 can hold, read as integer 0. "YES" and "true" are true, but they are 0 as
// numbers. Data and none read as false and as an empty string.
TEST(PropertyListTest, ForgivingReadsConvertBetweenKinds) {
    struct Case {
        PropertyList value;
        int64_t integer;
        double real;
        bool flag;
        std::string text;
    };
    const Case cases[] = {
        {PropertyList::ofString("60"), 60, 60.0, true, "60"},
        {PropertyList::ofString("  -3.75"), -3, -3.75, true, "  -3.75"},
        {PropertyList::ofString("+7"), 7, 7.0, true, "+7"},
        {PropertyList::ofString("YES"), 0, 0.0, true, "YES"},
        {PropertyList::ofString("true"), 0, 0.0, true, "true"},
        {PropertyList::ofString("0"), 0, 0.0, false, "0"},
        {PropertyList::ofString("{{1,2},{3,4}}"), 0, 0.0, false, "{{1,2},{3,4}}"},
        {PropertyList::ofString("9223372036854775807"), INT64_MAX, 9223372036854775807.0, true, "9223372036854775807"},
        {PropertyList::ofInteger(-20), -20, -20.0, true, "-20"},
        {PropertyList::ofReal(2.9), 2, 2.9, true, "2.9"},
        {PropertyList::ofReal(-2.9), -2, -2.9, true, "-2.9"},
        {PropertyList::ofReal(NAN), 0, NAN, true, "nan"},
        {PropertyList::ofReal(1e300), 0, 1e300, true, "1e+300"},
        {PropertyList::ofBoolean(true), 1, 1.0, true, "1"},
        {PropertyList::ofData({1, 2}), 0, 0.0, false, ""},
        {PropertyList(), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.asInteger(), c.integer);
        // NaN never equals itself, so that row is checked with isnan rather than EXPECT_DOUBLE_EQ.
        if (std::isnan(c.real)) {
            EXPECT_TRUE(std::isnan(c.value.asReal()));
        } else {
            EXPECT_DOUBLE_EQ(c.value.asReal(), c.real);
        }
        EXPECT_EQ(c.value.asBool(), c.flag);
        EXPECT_EQ(c.value.asString(), c.text);
    }
    // Fallbacks answer where nothing can be read.
    EXPECT_EQ(PropertyList::ofString("abc").asInteger(-1), -1);
    EXPECT_EQ(PropertyList().asReal(4.5), 4.5);
    // An empty string has no boolean to read, so the given fallback true comes back instead of
    // false.
    EXPECT_TRUE(PropertyList::ofString("").asBool(true));
}

// A missing key, an index past the end, or a key on a non-container each answer none, and none can
// be indexed again. A chain of lookups therefore never fails part way. An integer reports size 0
// and no keys.
TEST(PropertyListTest, MissingStepsOfALookupAnswerNone) {
    PropertyList metadata = PropertyList::newDictionary();
    metadata.set("format", PropertyList::ofInteger(2));
    PropertyList sizes = PropertyList::newArray();
    sizes.append(PropertyList::ofInteger(1));
    sizes.append(PropertyList::ofString("2.5"));
    metadata.set("sizes", sizes);
    PropertyList sheet = PropertyList::newDictionary();
    sheet.set("metadata", metadata);
    // "nothing" is missing, so "deeper" and 3 are looked up in none.
    EXPECT_TRUE(sheet["nothing"]["deeper"][3].isNone());
    EXPECT_TRUE(sheet["metadata"]["format"]["key of an integer"].isNone());
    // sizes holds two entries, at indices 0 and 1, so 2 is past the end.
    EXPECT_TRUE(sheet["metadata"]["sizes"][2].isNone());
    EXPECT_EQ(sheet["metadata"]["format"].size(), 0u);
    EXPECT_TRUE(sheet["metadata"]["format"].keys().empty());
}

// The failure goes to stderr with the path in single quotes; capturing stderr lets the line be
// checked.
TEST(PropertyListTest, MissingFileAnswersNoneAndLogsItsPath) {
    testing::internal::CaptureStderr();
    PropertyList value = PropertyList::fromFile("/nonexistent/list.plist");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(value.isNone());
    EXPECT_NE(log.find("'/nonexistent/list.plist'"), std::string::npos) << log;
}

// The dictionary starts as a default PropertyList and takes keys on its first set. Setting "b"
// again replaces its value where it stands. remove answers whether the key was there, so the
// second removal of "a" is false.
TEST(PropertyListTest, SetReplacesInPlaceAndRemoveKeepsTheOrderOfTheRest) {
    PropertyList dictionary;
    for (const char* key : {"a", "b", "c", "d"}) dictionary.set(key, PropertyList::ofString(key));
    dictionary.set("b", PropertyList::ofInteger(2));
    EXPECT_TRUE(dictionary.remove("a"));
    EXPECT_FALSE(dictionary.remove("a"));

    EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(dictionary["b"].asInteger(), 2);
    EXPECT_EQ(dictionary["d"].asString(), "d");
    // An integer index on a dictionary reaches entries by position; after "a" is gone the order is
    // b, c, d, so index 2 is "d".
    EXPECT_EQ(dictionary[2].asString(), "d");
}

// A directory, a fifo and a missing file each give none and one stderr line of the same form, with
// only the reason differing. The exact match also means nothing else may be written.
TEST(PropertyListTest, ADirectoryOrFifoFailsLikeAMissingFile) {
    TemporaryDirectory directory;
    ASSERT_EQ(mkdir(directory.file("folder.plist").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(directory.file("fifo.plist").c_str(), 0600), 0);
    // The missing file's reason is the system's own error text, while the other two are the
    // reader's words.
    for (const auto& [name, why] : {std::pair{"folder.plist", "a directory"}, std::pair{"fifo.plist", "not a regular file"},
                                    std::pair{"missing.plist", "No such file or directory"}}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(PropertyList::fromFile(directory.file(name)).isNone());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "PropertyList: cannot read '" + directory.file(name) + "' (" + why + ")\n");
    }
}
