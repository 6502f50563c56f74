// What our binary writer writes: every kind of value, read back as written by our reader,
// Python's plistlib and libplist; small lists byte for byte (objects numbered depth first as
// met, the top one 0, equal values sharing one object, the narrowest widths); and a list
// written again allocates nothing.

// STD
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/BinaryListWriter.h"
#include "tests/platform/plist/EveryReader.h"
#include "tests/platform/plist/HeapUse.h"
#include "tests/platform/plist/ListLiterals.h"

using platform::PropertyList;
using platform::plist::BinaryListWriter;
using plisttest::arrayOf;
using plisttest::dictionaryOf;
using plisttest::largeInteger;
using plisttest::NamedTree;

namespace {

/// An array of the integers 0 to count - 1.
PropertyList integers(int64_t count) {
    PropertyList array = PropertyList::newArray();
    for (int64_t i = 0; i < count; ++i) array.append(PropertyList::ofInteger(i));
    return array;
}

PropertyList everyKind() {
    return dictionaryOf({
        {"string", PropertyList::ofString("text")},
        {"integers", arrayOf({PropertyList::ofInteger(0), PropertyList::ofInteger(255), PropertyList::ofInteger(65536),
                              PropertyList::ofInteger(-1), PropertyList::ofInteger(INT64_MIN), PropertyList::ofInteger(INT64_MAX),
                              largeInteger(uint64_t(1) << 63), largeInteger(UINT64_MAX)})},
        {"reals", arrayOf({PropertyList::ofReal(0.1), PropertyList::ofReal(-0.0), PropertyList::ofReal(0.0),
                           PropertyList::ofReal(NAN), PropertyList::ofReal(INFINITY), PropertyList::ofReal(-INFINITY),
                           PropertyList::ofReal(5e-324)})},
        {"dates", arrayOf({PropertyList::ofDate(978307200.0), PropertyList::ofDate(0.0), PropertyList::ofDate(-2208988800.0),
                           PropertyList::ofDate(1589718896.5), PropertyList::ofDate(253402300799.0)})},
        {"data", arrayOf({PropertyList::ofData({}), PropertyList::ofData({0x00, 0xFF}), PropertyList::ofData(std::vector<uint8_t>(20, 7))})},
        {"booleans", arrayOf({PropertyList::ofBoolean(true), PropertyList::ofBoolean(false)})},
        {"empty", arrayOf({PropertyList::newArray(), PropertyList::newDictionary(), PropertyList::ofString("")})},
        {"nested", dictionaryOf({{"deeper", dictionaryOf({{"deepest", arrayOf({PropertyList::ofString("end")})}})}})},
    });
}

PropertyList nested(int levels) {
    PropertyList list = PropertyList::ofInteger(7);
    for (int i = 0; i < levels; ++i) list = arrayOf({list});
    return list;
}

/// The bytes of hex digits, spaces between them left out.
std::vector<uint8_t> fromHex(std::string hex) {
    std::erase(hex, ' ');
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

/// The trailer of a list of objects whose offset table starts at table.
std::string trailer(int objects, int table) {
    char text[80];
    std::snprintf(text, sizeof text, "000000000000 0101 00000000000000%02x 0000000000000000 00000000000000%02x", objects, table);
    return text;
}

}  // namespace

TEST(BinaryListWriterTest, WhatItWritesEveryReaderReadsAsWritten) {
    PropertyList unicode = dictionaryOf({{"caf\u00e9", PropertyList::ofString("\u00fcberm\u00e4\u00dfig")},
                                         {"\U0001F3AE", PropertyList::ofString("\U0001F600 \U0001D11E \u6e38\u620f")},
                                         {"mixed", PropertyList::ofString("a\u00e9\U0001F600z")}});
    PropertyList shared = dictionaryOf({{"same", PropertyList::ofString("same")},
                                        {"again", arrayOf({PropertyList::ofString("same"), PropertyList::ofInteger(7),
                                                           PropertyList::ofInteger(7), PropertyList::ofReal(7.0)})}});
    PropertyList wide = dictionaryOf({{"array", integers(300)},
                                      {"data", PropertyList::ofData(std::vector<uint8_t>(70000, 0x07))},
                                      {"text", PropertyList::ofString(std::string(70000, 'x'))}});
    plisttest::expectEveryReaderReadsWhatWeWrite({{"every_kind", everyKind()},
                                                  {"unicode", unicode},
                                                  {"shared", shared},
                                                  {"wide", wide},
                                                  {"deep", nested(PropertyList::kMaxDepth)},
                                                  {"top_string", PropertyList::ofString("alone")},
                                                  {"top_integer", PropertyList::ofInteger(-7)}});
}

// Text that is not UTF-8 is written as its Latin-1 reading: a dictionary holding two keys that
// would so read the same would read back with an entry fewer, and is refused in one line naming
// the key; a key alone of its reading is written, and reads back by it.
TEST(BinaryListWriterTest, KeysThatWouldReadTheSameAreRefusedAndALoneKeyThatIsNotUtf8IsWritten) {
    const PropertyList one = PropertyList::ofInteger(1), two = PropertyList::ofInteger(2);
    const PropertyList keyAndItsReading = dictionaryOf({{"\xE9", one}, {"\xC3\xA9", two}});
    struct Case {
        const char* name;
        PropertyList list;
        std::string refusedKey;  ///< the key the line names; empty: written
        PropertyList readBack;
    };
    const Case cases[] = {
        {"a key and its Latin-1 reading", keyAndItsReading, "\u00E9", {}},
        {"two keys that are not UTF-8", dictionaryOf({{"\xE9\xC3\xA9", one}, {"\xC3\xA9\xE9", two}}), "\u00E9\u00E9", {}},
        {"in a dictionary in an array", arrayOf({one, keyAndItsReading}), "\u00E9", {}},
        {"a lone key that is not UTF-8", dictionaryOf({{"\xE9t\xE9", one}, {"k", two}}), "",
         dictionaryOf({{"\u00E9t\u00E9", one}, {"k", two}})},
        {"beside its reading, a key of no value", dictionaryOf({{"\xE9", PropertyList()}, {"\xC3\xA9", two}}), "",
         dictionaryOf({{"\u00E9", two}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryListWriter writer;
        std::vector<uint8_t> out = {1, 2, 3};
        testing::internal::CaptureStderr();
        EXPECT_EQ(writer.write(c.list, out), c.refusedKey.empty());
        const std::string log = testing::internal::GetCapturedStderr();
        if (!c.refusedKey.empty()) {
            EXPECT_TRUE(out.empty());
            EXPECT_EQ(log, "PropertyList: cannot write two keys of one dictionary that would both read as '" + c.refusedKey +
                               "'\n");
            continue;
        }
        EXPECT_EQ(log, "");
        EXPECT_EQ(PropertyList::fromMemory(out.data(), out.size(), "written"), c.readBack);
    }
}

TEST(BinaryListWriterTest, SmallListsAreWrittenByteForByte) {
    PropertyList withNones = arrayOf({PropertyList::ofInteger(1), PropertyList(),
                                      dictionaryOf({{"gone", PropertyList()}, {"kept", PropertyList::ofInteger(2)}})});
    struct Case {
        const char* name;
        PropertyList list;
        std::string objects;  // in hex, from the header to the offset table
        std::string offsets;
        int table;
    };
    const Case cases[] = {
        {"a dictionary", dictionaryOf({{"a", PropertyList::ofInteger(5)}}), "d10102 5161 1005", "08 0b 0d", 0x0f},
        // Depth first as met, a dictionary's key before its value; the top object 0; the
        // string "k" is one object with the key "k".
        {"depth first",
         dictionaryOf({{"k", arrayOf({PropertyList::ofBoolean(true), PropertyList::ofString("k")})}, {"n", PropertyList::ofBoolean(false)}}),
         "d201040205 516b a20301 09 516e 08", "08 0d 0f 12 13 15", 0x16},
        // Each in the fewest bytes that hold it; a negative in eight, 2^63 in sixteen.
        {"integers",
         arrayOf({PropertyList::ofInteger(0), PropertyList::ofInteger(255), PropertyList::ofInteger(256), PropertyList::ofInteger(65536),
                  PropertyList::ofInteger(-1), largeInteger(uint64_t(1) << 63)}),
         "a6010203040506 1000 10ff 110100 1200010000 13ffffffffffffffff 14 0000000000000000 8000000000000000",
         "08 0f 11 13 16 1b 24", 0x35},
        {"none values left out", withNones, "a20102 1001 d10304 546b657074 1002", "08 0b 0d 10 15", 0x17},
        {"ASCII and UTF-16 text",
         arrayOf({PropertyList::ofString("\u00e9\U0001F600"), PropertyList::ofString("ascii"), PropertyList::ofString("\u00e9\U0001F600")}),
         "a3010201 6300e9d83dde00 556173636969", "08 0c 13", 0x19},
        // Equal reals share; 0.0 and -0.0 are not equal.
        {"zeros keep their sign", arrayOf({PropertyList::ofReal(0.0), PropertyList::ofReal(-0.0), PropertyList::ofReal(0.0)}),
         "a3010201 230000000000000000 238000000000000000", "08 0c 15", 0x1e},
        {"a real, a date, data, a boolean",
         arrayOf({PropertyList::ofReal(0.5), PropertyList::ofDate(978307200.0), PropertyList::ofData({1, 2}), PropertyList::ofBoolean(true)}),
         "a401020304 233fe0000000000000 330000000000000000 420102 09", "08 0d 16 1f 22", 0x23},
        {"a count past 14", PropertyList::ofString("abcdefghijklmno"), "5f100f6162636465666768696a6b6c6d6e6f", "08", 0x1a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int objects = int(fromHex(c.offsets).size());
        EXPECT_EQ(c.list.toBinary(), fromHex("62706c6973743030 " + c.objects + c.offsets + trailer(objects, c.table)));
    }
}

TEST(BinaryListWriterTest, OffsetsAndReferencesTakeTheFewestBytesThatHoldThem) {
    struct Case {
        const char* name;
        PropertyList list;
        uint8_t offsetSize;
        uint8_t referenceSize;
    };
    const Case cases[] = {
        {"255 objects, 773 bytes before the table", integers(254), 2, 1},
        {"256 objects", integers(255), 2, 2},
        {"70,000 bytes before the table", PropertyList::ofData(std::vector<uint8_t>(70000)), 4, 1},
        {"65,537 objects", integers(65536), 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = c.list.toBinary();
        ASSERT_GT(bytes.size(), 32u);
        EXPECT_EQ(bytes[bytes.size() - 26], c.offsetSize);
        EXPECT_EQ(bytes[bytes.size() - 25], c.referenceSize);
    }
}

#if GLINTOR_HEAP_HOOKS
using plisttest::allocationsOf;

TEST(BinaryListWriterTest, WritingTheSameListAgainAllocatesNothing) {
    const NamedTree lists[] = {
        {"every kind", everyKind()},
        {"as many values as a writer keeps scratch for", integers(BinaryListWriter::kKeptValues - 1)},
        {"keys that are not UTF-8, checked for keys that read the same",
         dictionaryOf({{"\xE9", PropertyList::ofInteger(1)}, {"\xC3\xA9\xE9", PropertyList::ofInteger(2)}})},
    };
    for (const NamedTree& tree : lists) {
        SCOPED_TRACE(tree.name);
        BinaryListWriter writer;
        std::vector<uint8_t> out;
        ASSERT_TRUE(writer.write(tree.list, out));
        EXPECT_EQ(allocationsOf([&] { writer.write(tree.list, out); }), 0u);
        // So does the form every caller uses, with the writer it keeps for its thread.
        std::vector<uint8_t> again;
        ASSERT_TRUE(tree.list.toBinary(again));
        EXPECT_EQ(allocationsOf([&] { tree.list.toBinary(again); }), 0u);
        EXPECT_EQ(again, out);
    }
}

TEST(BinaryListWriterTest, ALargerListsScratchIsLetGoAfterItsWrite) {
    BinaryListWriter writer;
    const size_t before = __sanitizer_get_current_allocated_bytes();
    std::vector<uint8_t> out;
    ASSERT_TRUE(writer.write(integers(BinaryListWriter::kKeptValues + 1), out));
    out = std::vector<uint8_t>();
    EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
    // A smaller one's is kept for the next.
    ASSERT_TRUE(writer.write(integers(100), out));
    out = std::vector<uint8_t>();
    EXPECT_GT(__sanitizer_get_current_allocated_bytes(), before);
}
#endif
