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

TEST(PlistChecksTest, AnXmlListOfMoreValuesThanAllowedIsRefused) {
    std::string body = "<array>";
    for (int i = 0; i < 65536; ++i) body += "<true/>";
    body += "</array>";
    const Read read = readAsFile(bytesOf(xmlList(body)), "Wide.plist");
    EXPECT_TRUE(read.list.isNone());
    EXPECT_NE(read.log.find("Wide.plist' (more than 65536 values)"), std::string::npos) << read.log;
}
