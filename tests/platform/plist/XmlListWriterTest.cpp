// XML lists written byte for byte as Python's plistlib writes them, read back equal by our
// reader, plistlib and libplist; and what XML cannot hold refused with the reason.

// STD
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "platform/plist/XmlListWriter.h"
#include "tests/platform/plist/EveryReader.h"
#include "tests/platform/plist/ListLiterals.h"

using platform::PropertyList;
using plisttest::arrayOf;
using plisttest::dateSinceReference;
using plisttest::largeInteger;

namespace {

std::vector<uint8_t> bytesCounting(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i * 37 + 11);
    return bytes;
}

// Data of lengths around a line's worth, at depths where a line shortens, down to its least.
PropertyList dataAtEveryDepth() {
    PropertyList inner = PropertyList::newArray();
    for (int depth = 0; depth < 10; ++depth) {
        PropertyList level = PropertyList::newArray();
        for (const size_t length : {0, 1, 2, 3, 12, 36, 54, 55, 57, 58, 200}) level.append(PropertyList::ofData(bytesCounting(length)));
        level.append(std::move(inner));
        inner = std::move(level);
    }
    return inner;
}

// The lists written, each of what plistlib can write too (no return in a string, no NaN date).
std::vector<PropertyList> sampleLists() {
    PropertyList everyKind = PropertyList::newDictionary();
    everyKind.set("string", PropertyList::ofString("caf\u00E9 & <friends> \"quoted\" 'single' \U0001F600\ttab\nline"));
    everyKind.set("empty", PropertyList::ofString(""));
    everyKind.set("keys & <escapes>", PropertyList::ofBoolean(true));
    everyKind.set("false", PropertyList::ofBoolean(false));
    everyKind.set("integers", arrayOf({PropertyList::ofInteger(0), PropertyList::ofInteger(-1),
                                       PropertyList::ofInteger(std::numeric_limits<int64_t>::min()),
                                       PropertyList::ofInteger(std::numeric_limits<int64_t>::max()),
                                       largeInteger(uint64_t(1) << 63), largeInteger(std::numeric_limits<uint64_t>::max())}));
    std::vector<PropertyList> reals;
    for (const double real : {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3, 100.0, 1e15, 1e16, 9999999999999998.0, 12345678901234567.0,
                              0.0001, 0.00001, 1.5e-5, 123.456e-10, 5e-324, 2.2250738585072014e-308,
                              1.7976931348623157e308, 1e22, 1e100, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        reals.push_back(PropertyList::ofReal(real));
    everyKind.set("reals", arrayOf(std::move(reals)));
    // The reference date, the first and last seconds of the years written, a leap day.
    everyKind.set("dates", arrayOf({dateSinceReference(0), dateSinceReference(-63113904000.0),
                                    dateSinceReference(252423993599.0), dateSinceReference(5097600.0),
                                    PropertyList::ofDate(1714566600.0)}));
    everyKind.set("data", PropertyList::ofData({0x89, 'P', 'N', 'G'}));
    everyKind.set("empty data", PropertyList::ofData({}));
    everyKind.set("empty array", PropertyList::newArray());
    everyKind.set("empty dictionary", PropertyList::newDictionary());
    PropertyList nested = PropertyList::newDictionary();
    nested.set("z", arrayOf({PropertyList::newDictionary(), arrayOf({PropertyList::ofInteger(3)})}));
    nested.set("a", PropertyList::ofString("after z"));
    everyKind.set("nested", nested);
    return {everyKind, dataAtEveryDepth(), PropertyList::ofString("top"), PropertyList::ofInteger(7),
            PropertyList::newArray(), PropertyList::newDictionary(), PropertyList::ofData(bytesCounting(1000))};
}

std::string xmlOf(const PropertyList& list) {
    std::string out, why;
    EXPECT_TRUE(platform::plist::writeXmlList(list, out, why)) << why;
    return out;
}

}  // namespace

TEST(XmlListWriterTest, WritesAsPlistlibWritesIt) {
    // plistlib is handed each list in the binary form, which it reads whole. Dates are written to
    // the second, their fraction dropped.
    std::vector<PropertyList> lists = sampleLists();
    lists.push_back(arrayOf({dateSinceReference(-1.5), dateSinceReference(0.25), dateSinceReference(-0.25)}));
    std::vector<std::vector<uint8_t>> binaries;
    for (const PropertyList& list : lists) binaries.push_back(list.toBinary());
    const std::vector<std::string> plistlib = plisttest::plistlibWritesXml(binaries);
    ASSERT_EQ(plistlib.size(), lists.size());
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(xmlOf(lists[i]), plistlib[i]);
    }
    EXPECT_EQ(PropertyList::ofString("a").toXml(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<string>a</string>\n</plist>\n");
}

// What a list holds beyond plistlib's writing reads back all the same: a return, a NaN date,
// strings that are no UTF-8 (as Latin-1, as they read), values of none left out.
TEST(XmlListWriterTest, WhatItWritesReadsBackEqualByUsPlistlibAndLibplist) {
    std::vector<PropertyList> lists = sampleLists();
    PropertyList beyond = PropertyList::newDictionary();
    beyond.set("returns", PropertyList::ofString("a\rb\r\nc"));
    beyond.set("not UTF-8 \xE9", PropertyList::ofString("caf\xE9"));
    beyond.set("left out", PropertyList());
    beyond.set("none inside", arrayOf({PropertyList(), PropertyList::ofInteger(1), PropertyList()}));
    beyond.set("only none inside", arrayOf({PropertyList()}));
    lists.push_back(beyond);
    std::vector<std::vector<uint8_t>> written;
    std::vector<plisttest::NamedTree> expected;
    for (const PropertyList& list : lists) {
        const std::string xml = xmlOf(list);
        written.emplace_back(xml.begin(), xml.end());
        // What a list holds once written in either form: none left out, text as UTF-8.
        const std::vector<uint8_t> binary = list.toBinary();
        expected.push_back({std::to_string(expected.size()), PropertyList::fromMemory(binary.data(), binary.size())});
    }
    plisttest::expectEveryReaderReads(written, expected);
    EXPECT_NE(std::string(written.back().begin(), written.back().end()).find("<string>a&#13;b&#13;\nc</string>"),
              std::string::npos);
}

TEST(XmlListWriterTest, WhatXmlCannotHoldIsRefusedWithTheReason) {
    const struct {
        const char* name;
        PropertyList list;
        const char* why;
    } cases[] = {
        {"none", PropertyList(), "a none value"},
        {"a NaN date", arrayOf({dateSinceReference(std::nan(""))}), "a date outside the years 1 to 9999"},
        {"a date before the year 1", arrayOf({dateSinceReference(-63113904001.0)}), "a date outside the years 1 to 9999"},
        {"a date after the year 9999", arrayOf({dateSinceReference(252423993600.0)}), "a date outside the years 1 to 9999"},
        {"an infinite date", arrayOf({PropertyList::ofDate(INFINITY)}), "a date outside the years 1 to 9999"},
        {"a control character", arrayOf({PropertyList::ofString("a\x01")}), "a string holds a character XML cannot hold"},
        {"U+FFFF", arrayOf({PropertyList::ofString("\xEF\xBF\xBF")}), "a string holds a character XML cannot hold"},
        {"U+FFFE", arrayOf({PropertyList::ofString("\xEF\xBF\xBE")}), "a string holds a character XML cannot hold"},
        {"a control character in a key", [] {
             PropertyList dictionary = PropertyList::newDictionary();
             dictionary.set(std::string("k\0", 2), PropertyList::ofInteger(1));
             return dictionary;
         }(), "a string holds a character XML cannot hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "kept", why;
        EXPECT_FALSE(platform::plist::writeXmlList(c.list, out, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(out, "kept");
    }
    // U+FFFD and U+FFEF are characters like any other.
    const std::string near = xmlOf(PropertyList::ofString("\xEF\xBF\xBD\xEF\xBF\xAF"));
    EXPECT_NE(near.find("<string>\xEF\xBF\xBD\xEF\xBF\xAF</string>"), std::string::npos);
}
