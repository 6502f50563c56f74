// The checks a list passes before libplist reads it: lists that would crash it, stall it or
// make it take gigabytes are refused with one line naming the file, and lists of every size
// and depth up to the limits are read whole.

// STD
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/TemporaryDirectory.h"

using platform::PropertyList;
using plisttest::arrayObject;
using plisttest::binaryList;
using plisttest::deepList;
using plisttest::sharedList;
using plisttest::wideList;
using plisttest::Widths;

namespace {

const std::vector<uint8_t> kInteger = {0x10, 0x07};

std::string xmlList(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

// Arrays nested levels deep in XML, each opening tag followed by between.
std::string deepXml(int levels, const std::string& between) {
    std::string body;
    for (int i = 0; i < levels; ++i) body += "<array>" + between;
    for (int i = 0; i < levels; ++i) body += "</array>";
    return xmlList(body);
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

struct Read {
    PropertyList list;
    std::string log;
};

// Reads bytes as a file named name, as the game reads its data files.
Read readAsFile(const std::vector<uint8_t>& bytes, const std::string& name) {
    TemporaryDirectory directory;
    const std::string path = directory.file(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    testing::internal::CaptureStderr();
    PropertyList list = PropertyList::fromFile(path);
    return {std::move(list), testing::internal::GetCapturedStderr()};
}

size_t linesIn(const std::string& log) { return size_t(std::count(log.begin(), log.end(), '\n')); }

}  // namespace

TEST(PlistChecksTest, HostileListsAreRefusedWithOneLineNamingTheFileAndWhy) {
    // A chain of 256 levels, held by the top and then again one level deeper: the second time it
    // reaches past the limit, which only its depth remembered from the first time shows.
    std::vector<std::vector<uint8_t>> again = {arrayObject({2, 1}, 2), arrayObject({2}, 2)};
    for (uint64_t i = 0; i < 255; ++i) again.push_back(arrayObject({3 + i}, 2));
    again.push_back(kInteger);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        // libplist's binary parser recursed 100,000 levels and overflowed its stack; 50,000
        // took it seconds.
        {"binary, 100000 levels deep", deepList(100000), "(more than 65536 values)"},
        {"binary, 50000 levels deep", deepList(50000), "(nesting deeper than 256)"},
        {"binary, 257 levels deep", deepList(257), "(nesting deeper than 256)"},
        {"binary, a chain held again one level deeper", binaryList(again, 2, 2), "(nesting deeper than 256)"},
        // libplist expanded each of these to 2^21 and 2^23 integers: a gigabyte and more.
        // libplist reads a reference, offset or count wider than eight bytes by its last eight:
        // the same lists, with those, crashed every launch or cost gigabytes.
        {"binary, 100000 levels deep, 9-byte references", deepList(100000, {9, 4}), "(a malformed binary list)"},
        {"binary, 100000 levels deep, 9-byte offsets", deepList(100000, {4, 9}), "(a malformed binary list)"},
        {"binary, 24 levels of shared 9-byte references", sharedList(24, {9, 2}), "(a malformed binary list)"},
        {"binary, 24 levels of shared references, 16-byte counts", sharedList(24, {1, 2, 16}), "(a malformed binary list)"},
        {"binary, 22 levels of shared references", sharedList(22), "(more than 65536 values)"},
        {"binary, 24 levels of shared references", sharedList(24), "(more than 65536 values)"},
        {"binary, 100000 references in one array", wideList(100000), "(more than 65536 values)"},
        {"binary, 65536 references in one array", wideList(65536), "(more than 65536 values)"},
        // libplist copied the data once for each reference: 64 KB held 65,535 times took 4 GB.
        {"binary, 64 KB of data held 65535 times",
         binaryList({arrayObject(std::vector<uint64_t>(65535, 1), 1), plisttest::dataObject(65536)}, 1, 4),
         "(more than 8 MB of strings and data)"},
        {"binary, more objects than values allowed", binaryList(std::vector<std::vector<uint8_t>>(70000, kInteger), 4, 4),
         "(more than 65536 values)"},
        // libplist skips what these put between the tags, closing tags included: counted, they
        // hid 100,000 levels from the count of the XML nesting.
        {"XML, deep behind comments", bytesOf(deepXml(100000, "<!--</array>-->")), "(nesting deeper than 256)"},
        {"XML, deep behind a comment opening '<!-->'", bytesOf(deepXml(100000, "<!--></array>-->")),
         "(nesting deeper than 256)"},
        {"XML, deep behind processing instructions", bytesOf(deepXml(100000, "<?x </array>?>")),
         "(nesting deeper than 256)"},
        {"XML, deep behind internal DTD subsets", bytesOf(deepXml(100000, "<!DOCTYPE x [ </array> ]>")),
         "(nesting deeper than 256)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readAsFile(c.bytes, "Hostile.plist");
        EXPECT_TRUE(read.list.isNone());
        EXPECT_EQ(linesIn(read.log), 1u) << read.log;
        EXPECT_NE(read.log.find("Hostile.plist' " + std::string(c.why)), std::string::npos) << read.log;
    }
}

TEST(PlistChecksTest, ListsUpToTheLimitsAreReadWhole) {
    // 256 levels below the top, and 65,536 values: the top array and 65,535 integers.
    const PropertyList deep = readAsFile(deepList(256), "deep.plist").list;
    const PropertyList* innermost = &deep;
    for (int i = 0; i < 256; ++i) innermost = &(*innermost)[0];
    EXPECT_EQ(innermost->asInteger(), 7);
    const PropertyList wide = readAsFile(wideList(65535), "wide.plist").list;
    ASSERT_EQ(wide.size(), 65535u);
    EXPECT_EQ(wide[65534].asInteger(), 7);
    // 2^15 integers under 16 levels of shared arrays, 65,535 values once expanded.
    const PropertyList shared = readAsFile(sharedList(16), "shared.plist").list;
    const PropertyList* leaf = &shared;
    for (int i = 0; i < 15; ++i) leaf = &(*leaf)[1];
    EXPECT_EQ(leaf->asInteger(), 7);
    // XML of 256 levels, with the markup libplist skips between them.
    const PropertyList xml = readAsFile(bytesOf(deepXml(256, "<!-- a --><?x y?>")), "deep.xml").list;
    EXPECT_TRUE(xml.isArray());
}

TEST(PlistChecksTest, AnXmlListIsCountedBeforeItIsParsed) {
    // The top array and 65,535 trues are read; one more true is refused, whatever the text's size.
    const PropertyList atTheLimit = readAsFile(bytesOf(plisttest::wideXmlList(65535)), "Wide.plist").list;
    ASSERT_EQ(atTheLimit.size(), 65535u);
    EXPECT_TRUE(atTheLimit[65534].asBool());
    for (const uint64_t count : {65536u, 4u << 20}) {
        SCOPED_TRACE(count);
        const Read read = readAsFile(bytesOf(plisttest::wideXmlList(count)), "Wide.plist");
        EXPECT_TRUE(read.list.isNone());
        EXPECT_NE(read.log.find("Wide.plist' (more than 65536 values)"), std::string::npos) << read.log;
    }
}

// What a list's writers never make, each alone in a list that is otherwise sound: libplist
// reads some of it on a guess, and the check refuses it all rather than leave it to libplist.
TEST(PlistChecksTest, FormsNoWriterMakesAreRefusedAsMalformed) {
    const std::vector<uint8_t> seven = kInteger;
    std::vector<uint8_t> sixteenByteCount = {0x5F, 0x14};
    plisttest::appendBigEndian(sixteenByteCount, 1, 16);
    sixteenByteCount.push_back('a');
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"references of 9 bytes", binaryList({arrayObject({1}, 9), seven}, 9, 1)},
        {"offsets of 9 bytes", binaryList({arrayObject({1}, 1), seven}, 1, 9)},
        {"offsets of no bytes", binaryList({arrayObject({1}, 1), seven}, 1, 0)},
        {"references of no bytes", binaryList({arrayObject({}, 1), seven}, 0, 1)},
        {"an array's count in 16 bytes", binaryList({arrayObject({1}, 1, 16), seven})},
        {"a string's count in 16 bytes", binaryList({arrayObject({1}, 1), sixteenByteCount})},
        {"an integer of 32 bytes", binaryList({arrayObject({1}, 1), std::vector<uint8_t>(33, 0x15)})},
        {"a null", binaryList({arrayObject({1}, 1), {0x00}})},
        {"a marker of no kind", binaryList({arrayObject({1}, 1), {0x70}})},
        {"a reference past the objects", binaryList({arrayObject({2}, 1), seven})},
        {"a string running into the offset table", binaryList({arrayObject({1}, 1), {0x5E, 'a'}})},
        {"a top object past the objects", binaryList({arrayObject({1}, 1), seven}, 1, 1, 2)},
        {"nothing but a trailer", binaryList({}, 1, 1)},
    };
    // An offset into the header, and a table inside the header.
    cases.push_back({"an object in the header", binaryList({arrayObject({1}, 1), seven})});
    cases.back().bytes[cases.back().bytes.size() - 32 - 1] = 0;
    cases.push_back({"a table in the header", binaryList({arrayObject({1}, 1), seven})});
    cases.back().bytes.back() = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readAsFile(c.bytes, "Odd.plist");
        EXPECT_TRUE(read.list.isNone());
        EXPECT_NE(read.log.find("Odd.plist' (a malformed binary list)"), std::string::npos) << read.log;
    }
}

// Every width writers use for references, offsets and counts, and every kind of value.
TEST(PlistChecksTest, EveryFormWritersUseIsRead) {
    for (size_t reference = 1; reference <= 8; ++reference)
        for (size_t offset = 1; offset <= 8; ++offset) {
            SCOPED_TRACE(testing::Message() << reference << "-byte references, " << offset << "-byte offsets");
            const PropertyList list = readAsFile(binaryList({arrayObject({1}, reference), kInteger}, reference, offset), "w.plist").list;
            EXPECT_EQ(list[0].asInteger(), 7);
        }
    for (const size_t count : {1, 2, 4, 8}) {
        SCOPED_TRACE(testing::Message() << count << "-byte count");
        EXPECT_EQ(readAsFile(binaryList({arrayObject({1}, 1, count), kInteger}), "c.plist").list[0].asInteger(), 7);
    }
    std::vector<uint8_t> large = {0x14};  // 2^64 - 1, in the 16 bytes writers give integers past 2^63
    plisttest::appendBigEndian(large, 0, 8);
    plisttest::appendBigEndian(large, ~uint64_t(0), 8);
    const std::vector<std::vector<uint8_t>> values = {
        {0x09}, {0x08}, kInteger, large, {0x22, 0x3F, 0xC0, 0x00, 0x00},      // true, false, 7, 2^64 - 1, 1.5f
        {0x33, 0x41, 0xC2, 0x3A, 0xAE, 0x00, 0x00, 0x00, 0x00},              // a date
        {0x42, 0xAB, 0xCD}, {0x52, 'h', 'i'}, {0x61, 0x00, 0xE9}, {0x80, 0x05},  // data, "hi", "é", UID 5
        {0xC1, 0x03},                                                         // a set holding 7
    };
    std::vector<std::vector<uint8_t>> objects = {arrayObject({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1)};
    objects.insert(objects.end(), values.begin(), values.end());
    const PropertyList list = readAsFile(binaryList(objects), "kinds.plist").list;
    ASSERT_EQ(list.size(), 11u);
    EXPECT_TRUE(list[0].asBool());
    EXPECT_FALSE(list[1].asBool(true));
    EXPECT_EQ(list[2].asInteger(), 7);
    EXPECT_EQ(list[3].asString(), "18446744073709551615");
    EXPECT_EQ(list[4].asReal(), 1.5);
    EXPECT_EQ(list[5].kind(), PropertyList::Kind::Date);
    EXPECT_EQ(list[6].asData(), (std::vector<uint8_t>{0xAB, 0xCD}));
    EXPECT_EQ(list[7].asString(), "hi");
    EXPECT_EQ(list[8].asString(), "\u00E9");
    EXPECT_EQ(list[9].asInteger(), 5);
    EXPECT_EQ(list[10][0].asInteger(), 7);
}

TEST(PlistChecksTest, AnXmlListInUtf16OrUtf32IsRefusedForItsEncoding) {
    const std::string text = xmlList("<array><true/></array>");
    const auto widened = [&](const std::string& mark, size_t width, bool bigEndian) {
        std::vector<uint8_t> bytes(mark.begin(), mark.end());
        for (const char c : text)
            for (size_t i = 0; i < width; ++i) bytes.push_back((bigEndian ? i == width - 1 : i == 0) ? uint8_t(c) : 0);
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"UTF-16, little-endian, marked", widened("\xFF\xFE", 2, false)},
        {"UTF-16, big-endian, marked", widened("\xFE\xFF", 2, true)},
        {"UTF-16, big-endian, unmarked", widened("", 2, true)},
        {"UTF-32, little-endian, unmarked", widened("", 4, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readAsFile(c.bytes, "Wide.plist");
        EXPECT_TRUE(read.list.isNone());
        EXPECT_NE(read.log.find("Wide.plist' (XML text in UTF-16 or UTF-32, not UTF-8)"), std::string::npos) << read.log;
    }
}
