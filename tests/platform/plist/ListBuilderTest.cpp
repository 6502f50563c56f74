// The limits a read builds within: lists that would take a reader's stack, its time or
// gigabytes are refused with one line naming the file at the first value past a limit, and
// lists of every size and depth up to the limits are read whole.

// STD
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/platform/plist/HeapUse.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/HostileLists.h"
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

// The top array and 65,535 integers, each an object of its own, and unread objects after them.
std::vector<uint8_t> objectsList(uint64_t unread) {
    std::vector<uint64_t> references;
    std::vector<std::vector<uint8_t>> objects = {{}};
    for (uint64_t i = 1; i <= 65535 + unread; ++i) {
        if (i <= 65535) references.push_back(i);
        objects.push_back({0x10, uint8_t(i)});
    }
    objects[0] = arrayObject(references, 4);
    return binaryList(objects, 4, 4);
}

}  // namespace

TEST(ListBuilderTest, HostileListsAreRefusedWithOneLineNamingTheFileAndWhy) {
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
        // More objects than values allowed are refused before the walk.
        {"binary, 100000 levels deep", deepList(100000), "(more than 65536 values)"},
        {"binary, 50000 levels deep", deepList(50000), "(nesting deeper than 256)"},
        {"binary, 257 levels deep", deepList(257), "(nesting deeper than 256)"},
        {"binary, a chain held again one level deeper", binaryList(again, 2, 2), "(nesting deeper than 256)"},
        // No writer makes references, offsets or counts wider than eight bytes.
        {"binary, 100000 levels deep, 9-byte references", deepList(100000, {9, 4}), "(a malformed binary list)"},
        {"binary, 100000 levels deep, 9-byte offsets", deepList(100000, {4, 9}), "(a malformed binary list)"},
        {"binary, 24 levels of shared 9-byte references", sharedList(24, {9, 2}), "(a malformed binary list)"},
        {"binary, 24 levels of shared references, 16-byte counts", sharedList(24, {1, 2, 16}), "(a malformed binary list)"},
        // Shared objects are read once for each holder: 2^21 and 2^23 integers.
        {"binary, 22 levels of shared references", sharedList(22), "(more than 65536 values)"},
        {"binary, 24 levels of shared references", sharedList(24), "(more than 65536 values)"},
        {"binary, 100000 references in one array", wideList(100000), "(more than 65536 values)"},
        {"binary, 65536 references in one array", wideList(65536), "(more than 65536 values)"},
        // 64 KB held 65,535 times would be 4 GB read.
        {"binary, 64 KB of data held 65535 times",
         binaryList({arrayObject(std::vector<uint64_t>(65535, 1), 1), plisttest::dataObject(65536)}, 1, 4),
         "(more than 16 MB once read)"},
        // 617 bytes held as 25 MB of UTF-8, and 64 KB of keys as 25 MB.
        {"binary, a CJK string held 32768 times", plisttest::sharedCjkStringList(), "(more than 16 MB once read)"},
        {"binary, 60 CJK keys held 273 times", plisttest::sharedKeysList(), "(more than 16 MB once read)"},
        {"binary, more objects than values allowed", binaryList(std::vector<std::vector<uint8_t>>(70000, kInteger), 4, 4),
         "(more than 65536 values)"},
        // No writer makes an object nothing refers to: counted, it is a value past the limit.
        {"binary, 65,536 values and one object unread", objectsList(1), "(more than 65536 values)"},
        // Closing tags inside comments and instructions close nothing.
        {"XML, deep behind comments", bytesOf(deepXml(100000, "<!--</array>-->")), "(nesting deeper than 256)"},
        {"XML, deep behind a comment opening '<!-->'", bytesOf(deepXml(100000, "<!--></array>-->")),
         "(nesting deeper than 256)"},
        {"XML, deep behind processing instructions", bytesOf(deepXml(100000, "<?x </array>?>")),
         "(nesting deeper than 256)"},
        {"XML, a DTD subset inside the list", bytesOf(deepXml(100000, "<!DOCTYPE x [ </array> ]>")),
         "(not a property list)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readAsFile(c.bytes, "Hostile.plist");
        EXPECT_TRUE(read.list.isNone());
        EXPECT_EQ(linesIn(read.log), 1u) << read.log;
        EXPECT_NE(read.log.find("Hostile.plist' " + std::string(c.why)), std::string::npos) << read.log;
    }
}

TEST(ListBuilderTest, ListsUpToTheLimitsAreReadWhole) {
    // 256 levels below the top, and 65,536 values: the top array and 65,535 integers.
    const PropertyList deep = readAsFile(deepList(256), "deep.plist").list;
    const PropertyList* innermost = &deep;
    for (int i = 0; i < 256; ++i) innermost = &(*innermost)[0];
    EXPECT_EQ(innermost->asInteger(), 7);
    const PropertyList wide = readAsFile(wideList(65535), "wide.plist").list;
    ASSERT_EQ(wide.size(), 65535u);
    EXPECT_EQ(wide[65534].asInteger(), 7);
    // As many objects as values allowed, each read once.
    const PropertyList objects = readAsFile(objectsList(0), "objects.plist").list;
    ASSERT_EQ(objects.size(), 65535u);
    EXPECT_EQ(objects[65534].asInteger(), 65535 % 256);
    // 2^15 integers under 16 levels of shared arrays, 65,535 values once expanded.
    const PropertyList shared = readAsFile(sharedList(16), "shared.plist").list;
    const PropertyList* leaf = &shared;
    for (int i = 0; i < 15; ++i) leaf = &(*leaf)[1];
    EXPECT_EQ(leaf->asInteger(), 7);
    // XML of 256 levels, with markup that holds no value between them.
    const PropertyList xml = readAsFile(bytesOf(deepXml(256, "<!-- a --><?x y?>")), "deep.xml").list;
    EXPECT_TRUE(xml.isArray());
}

TEST(ListBuilderTest, AnXmlListStopsAtTheValueLimit) {
    // The top array and 65,535 trues are read; one more true is refused, whatever the text's size.
    const PropertyList atTheLimit = readAsFile(bytesOf(plisttest::wideXmlList(65535)), "Wide.plist").list;
    ASSERT_EQ(atTheLimit.size(), 65535u);
    EXPECT_TRUE(atTheLimit[65534].asBool());
    for (const uint64_t count : {65536u, 150000u}) {
        SCOPED_TRACE(count);
        const Read read = readAsFile(bytesOf(plisttest::wideXmlList(count)), "Wide.plist");
        EXPECT_TRUE(read.list.isNone());
        EXPECT_NE(read.log.find("Wide.plist' (more than 65536 values)"), std::string::npos) << read.log;
    }
}

// What a read holds (platform/plist/HeldBytes.h), counted as it builds: each value's node (80
// bytes) in its container's slots (reserved whole for a binary list's), its text or data as
// malloc takes it (a block of 8 bytes more, in steps of 16, none for text of 15 bytes or
// fewer), and what writing it back holds: 80 bytes, and its text again as written (ASCII as
// it is, any other as UTF-16) or its data; a key besides its place in its dictionary's index
// (4 bytes). All once for each holder. The text a binary read makes of a string or key, made
// at its size, is then the value's own block and costs nothing more, whichever form it was
// written in: what writing the list back holds bounds these lists. Each list is the top array
// holding one value h times: read whole at h, the most within 16 MB (16,777,216 bytes),
// refused at h + 1.
TEST(ListBuilderTest, TextCountsAsOftenAsItIsHeldAndAsMuchAsTheReadHoldsOfIt) {
    const std::vector<uint8_t> seven = kInteger;
    const auto dictionary = [&](const std::vector<uint8_t>& key) {
        return std::vector<std::vector<uint8_t>>{plisttest::containerObject(0xD, 1, {2, 3}, 2), key, seven};
    };
    const std::string latin1(1000, '\xE9');
    const std::string letters(1000, 'a');
    // Pairs, and a character before a pair: 800 units, 1,700 bytes of UTF-8.
    std::vector<uint16_t> surrogates;
    for (int i = 0; i < 250; ++i) surrogates.insert(surrogates.end(), {0xD83D, 0xDE00});
    for (int i = 0; i < 100; ++i) surrogates.insert(surrogates.end(), {0x4E00, 0xD800, 0xDC00});
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> objects;  // the value held (object 1), then what it holds
        uint64_t holders;
    };
    // The top array takes 176 bytes (its node, its written record, its slots' block's header),
    // and its slots 80 a holder; a dictionary holding one entry 304 (96 + 48 for its slots, 80 +
    // 80 written for it and its value).
    const Case cases[] = {
        // 3,024 + 2,000 + 80 + 80 a holder.
        {"a UTF-16 string of 1,000 CJK characters", {plisttest::utf16Object(plisttest::cjkUnits(1000))}, 3236},
        // 304 + (3,024 + 2,000 + 80 + 4) + 80 a holder.
        {"a dictionary of one CJK key", dictionary(plisttest::utf16Object(plisttest::cjkUnits(1000))), 3054},
        // One value in three forms, each 2,016 + 2,000 + 80 + 80 a holder.
        {"a string of 1,000 Latin-1 bytes", {plisttest::asciiObject(latin1)}, 4017},
        {"a UTF-16 string of 1,000 \u00E9", {plisttest::utf16Object(std::vector<uint16_t>(1000, 0xE9))}, 4017},
        // 304 + (2,016 + 2,000 + 80 + 4) + 80 a holder.
        {"a dictionary of one key of 1,000 Latin-1 bytes", dictionary(plisttest::asciiObject(latin1)), 3741},
        // "é" in UTF-8, then in Latin-1, which reads the same: the first value is dropped, but
        // held all the same. (176 + 80 + 80) + 2 × (2 + 80 + 4) + 80 + (2,016 + 2,000 + 80) + 80
        // a holder.
        {"a dictionary of one key in UTF-8 and in Latin-1",
         {plisttest::containerObject(0xD, 2, {2, 3, 4, 5}, 2), plisttest::asciiObject("\xC3\xA9"),
          plisttest::asciiObject("\xE9"), seven, plisttest::asciiObject(latin1)},
         3521},
        // 304 + (3,024 + 3,000 + 80 + 4) + 80 a holder.
        {"a dictionary of one key of 3,000 ampersands", dictionary(plisttest::asciiObject(std::string(3000, '&'))), 2584},
        // ASCII in either form: 1,024 + 1,000 + 80 + 80 a holder.
        {"a string of 1,000 ASCII letters", {plisttest::asciiObject(letters)}, 7681},
        {"a UTF-16 string of 1,000 ASCII letters", {plisttest::utf16Object(std::vector<uint16_t>(1000, 'a'))}, 7681},
        // 1,712 + 1,600 + 80 + 80 a holder.
        {"a UTF-16 string of surrogate pairs", {plisttest::utf16Object(surrogates)}, 4832},
        // 1,008 + 1,000 + 80 + 80 a holder.
        {"data of 1,000 bytes", {plisttest::dataObject(1000)}, 7738},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const uint64_t holders : {c.holders, c.holders + 1}) {
            SCOPED_TRACE(testing::Message() << holders << " holders");
            std::vector<std::vector<uint8_t>> objects = {arrayObject(std::vector<uint64_t>(holders, 1), 2)};
            objects.insert(objects.end(), c.objects.begin(), c.objects.end());
            const std::vector<uint8_t> bytes = binaryList(objects, 2, 4);
            PropertyList::ReadReport report;
            const PropertyList list = PropertyList::fromMemory(bytes.data(), bytes.size(), "Text.plist", report);
            EXPECT_EQ(report.refusal, holders == c.holders ? "" : "more than 16 MB once read");
            if (holders > c.holders) continue;
            EXPECT_EQ(list.size(), holders);
            EXPECT_FALSE(list[holders - 1].isNone());
        }
    }
    // The pairs read as the characters they make.
    const std::vector<uint8_t> one = binaryList({arrayObject({1}, 1), plisttest::utf16Object(surrogates)});
    std::string expected;
    for (int i = 0; i < 250; ++i) expected += "\xF0\x9F\x98\x80";
    for (int i = 0; i < 100; ++i) expected += "\xE4\xB8\x80\xF0\x90\x80\x80";
    EXPECT_EQ(PropertyList::fromMemory(one.data(), one.size())[0].asString(), expected);
}

// What a list's writers never make, each alone in a list that is otherwise sound: read on a
// guess, it could mean anything, so it is refused.
TEST(ListBuilderTest, FormsNoWriterMakesAreRefusedAsMalformed) {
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
        {"a trail surrogate alone", binaryList({arrayObject({1}, 1), plisttest::utf16Object({0x61, 0xDC00})})},
        {"a lead surrogate before another", binaryList({arrayObject({1}, 1), plisttest::utf16Object({0xD800, 0xD800, 0xDC00})})},
        {"a lead surrogate at the end", binaryList({arrayObject({1}, 1), plisttest::utf16Object({0x61, 0xD800})})},
        {"a key that is no string", binaryList({plisttest::containerObject(0xD, 1, {1, 1}, 1), seven})},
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
TEST(ListBuilderTest, EveryFormWritersUseIsRead) {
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

TEST(ListBuilderTest, AnXmlListInUtf16OrUtf32IsRefusedForItsEncoding) {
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

#if GLINTOR_HEAP_HOOKS
// What a read holds at its peak, of every kind, stays within the held limit, whatever in the
// list is aimed at the reader: each hostile data list, read whole or refused, each outlandish
// list, refused, and long values in each form, read whole near the limit or refused past it.
TEST(ListBuilderTest, NoListHoldsMoreThanTheHeldLimitWhileItIsRead) {
    std::vector<plisttest::HostileList> lists = plisttest::hostileDataLists();
    for (const plisttest::NamedList& list : plisttest::outlandishLists()) lists.push_back({list.name, list.make, list.refusal});
    // One long value, which a read holds once: a binary read holds nothing beside it, and an XML
    // read expat's copy of the text besides (8 MiB for 4.2 to 8.3 MB of text), and the text read
    // when it came in pieces; once read, writing it back holds it again as written (ASCII as it
    // is, other text as UTF-16). Within 16 MB (16,777,216 bytes) at both, it is read; past it,
    // refused, before the tree holds a copy. A value counted twice refuses a list that fits; a
    // copy made before it is counted, or held beside the block it was made from, passes the
    // limit.
    const std::string tooMuch = "more than 16 MB once read";
    const std::string eightMegabytes(8'000'000, 'a');
    const std::string pastEightMegabytes(8'500'000, 'a');
    const auto xml = [](const std::string& body) { return [=] { return bytesOf(xmlList(body)); }; };
    const auto binary = [](const std::vector<std::vector<uint8_t>>& objects) {
        return [=] { return binaryList(objects, 1, 4); };
    };
    const auto binaryString = [&](const std::vector<uint8_t>& text) { return binary({arrayObject({1}, 1), text}); };
    const auto binaryKey = [&](const std::vector<uint8_t>& text) {
        return binary({plisttest::containerObject(0xD, 1, {1, 2}, 1), text, {0x09}});
    };
    const std::vector<plisttest::HostileList> longValues = {
        // 4.5 MB, and 5.5 MB of UTF-8: 9 to 10 MB once read and written back, 12.9 MB in XML.
        {"an XML string of 4.5 MB", xml("<array><string>" + std::string(4'500'000, 'a') + "</string></array>")},
        {"a binary string of 4.5 MB", binaryString(plisttest::asciiObject(std::string(4'500'000, 'a')))},
        {"a binary string of 1,833,333 CJK characters",
         binaryString(plisttest::utf16Object(std::vector<uint16_t>(1'833'333, 0x4E00)))},
        // 8 MB: 16,000,000 bytes written back; 16.4 MB in XML.
        {"an XML string of 8 MB", xml("<array><string>" + eightMegabytes + "</string></array>")},
        {"an XML key of 8 MB", xml("<dict><key>" + eightMegabytes + "</key><true/></dict>")},
        {"a binary string of 8 MB", binaryString(plisttest::asciiObject(eightMegabytes))},
        {"a binary key of 8 MB", binaryKey(plisttest::asciiObject(eightMegabytes))},
        // 8 MB of UTF-8 from 4 MB of Latin-1, and 9 MB from 3,000,000 CJK characters: 8 MB and 6
        // MB of UTF-16 written back.
        {"a binary string of 4 MB of Latin-1", binaryString(plisttest::asciiObject(std::string(4'000'000, '\xE9')))},
        {"a binary string of 3,000,000 CJK characters",
         binaryString(plisttest::utf16Object(std::vector<uint16_t>(3'000'000, 0x4E00)))},
        // 2.7 MB of UTF-8 in pieces of three bytes, grown to 3.9 MB, and its copy: 15 MB in XML.
        {"an XML string of 2.7 MB of character references",
         xml("<string>" + plisttest::repeated("&#x4E00;", 900'000) + "</string>")},
        // Past the limit: 8.5 MB of XML text, which expat copies into 16 MiB; 8,000,000 characters
        // of base64, 6 MB decoded beside them and expat's copy; 17 MB and 17.5 MB written back;
        // 20 MB of data in the tree.
        {"an XML string of 8.5 MB", xml("<array><string>" + pastEightMegabytes + "</string></array>"), tooMuch},
        {"XML data of 8 MB in base64", xml("<array><data>" + eightMegabytes + "</data></array>"), tooMuch},
        {"a binary string of 8.5 MB", binaryString(plisttest::asciiObject(pastEightMegabytes)), tooMuch},
        {"a binary key of 8.5 MB", binaryKey(plisttest::asciiObject(pastEightMegabytes)), tooMuch},
        {"a binary string of 3,500,000 CJK characters",
         binaryString(plisttest::utf16Object(std::vector<uint16_t>(3'500'000, 0x4E00))), tooMuch},
        {"binary data of 20 MB", binaryString(plisttest::dataObject(20'000'000)), tooMuch},
    };
    lists.insert(lists.end(), longValues.begin(), longValues.end());
    for (const plisttest::HostileList& list : lists) {
        SCOPED_TRACE(list.name);
        const std::vector<uint8_t> bytes = list.make();
        PropertyList::ReadReport report;
        const uint64_t peak = plisttest::heapPeakOf(
            [&] { PropertyList::fromMemory(bytes.data(), bytes.size(), list.name, report); });
        EXPECT_EQ(report.refusal, list.refusal);
        EXPECT_LE(peak, PropertyList::kMaxHeldBytes);
    }
}
#endif
