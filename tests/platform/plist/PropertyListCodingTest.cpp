// Property lists read, XML and binary, and written, binary: every kind of value, kept as it
// reads when written back, and malformed or outlandish input refused in one line.

// STD
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/ListCanonicalForm.h"
#include "tests/support/PlistlibOracle.h"
#include "tests/support/TemporaryDirectory.h"

using platform::PropertyList;
using Kind = PropertyList::Kind;

namespace {

// A sprite-sheet XML list that holds every value kind: strings, both booleans, integers including
// a negative one, a real, base64 data, a date and a mixed array. The frames keys are given out of
// sorted order, so the reader's key order can be checked.
const char* kSpriteSheetXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>star2.png</key>
        <dict>
            <key>frame</key><string>{{2,2},{60,60}}</string>
            <key>rotated</key><true/>
            <key>width</key><string>60</string>
        </dict>
        <key>star1.png</key>
        <dict>
            <key>frame</key><string>{{64,2},{60,60}}</string>
            <key>rotated</key><false/>
            <key>width</key><integer>60</integer>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>scale</key><real>0.5</real>
        <key>offset</key><integer>-20</integer>
        <key>pixels</key><data>AAEC/w==</data>
        <key>made</key><date>2020-01-02T03:04:05Z</date>
        <key>sizes</key><array><integer>1</integer><string>2.5</string></array>
    </dict>
</dict>
</plist>
)";

// Reads text held in memory under the name "test". No format argument is passed, so whether the
// text is XML or binary is told from the bytes alone.
PropertyList parse(const std::string& text) { return PropertyList::fromMemory(text.data(), text.size(), "test"); }

// A list as a file may give it, keys repeated and all, written in XML and in binary: a small
// integer, an array, or a dictionary of entries in the order given.
struct Given {
    // Integer is the default, so a default-built Given is a leaf. Array uses elements; Dictionary
    // uses both elements and keys.
    enum class Kind { Integer, Array, Dictionary } kind = Kind::Integer;
    // Only 0 to 255 fit, which keeps every integer a one-byte object in binary and a short decimal
    // in XML.
    uint8_t integer = 0;
    std::vector<std::string> keys;  // a dictionary's, one for each element
    // Children in the order given. For a dictionary, elements[i] is the value of keys[i], so the
    // two vectors stay the same length.
    std::vector<Given> elements;
};

// A leaf holding one small integer, with no keys or elements.
Given integer(uint8_t value) { return {Given::Kind::Integer, value, {}, {}}; }
// An array of the given children in order; the integer field is unused and left at 0.
Given array(std::vector<Given> elements) { return {Given::Kind::Array, 0, {}, std::move(elements)}; }
// Unlike a map, this keeps entries in the order given and keeps repeated keys, each with its own
// key and value, which the repeated-key tests rely on.
Given dictionary(const std::vector<std::pair<std::string, Given>>& entries) {
    Given given{Given::Kind::Dictionary, 0, {}, {}};
    for (const auto& [key, value] : entries) {
        given.keys.push_back(key);
        given.elements.push_back(value);
    }
    return given;
}

// Builds the XML body recursively, with no wrapper or declaration; callers add those. For example,
// dictionary({{"b", integer(1)}}) gives <dict><key>b</key><integer>1</integer></dict>.
std::string xmlOf(const Given& given) {
    // std::to_string promotes the uint8_t to int, so the value prints as decimal digits, not as a
    // character.
    if (given.kind == Given::Kind::Integer) return "<integer>" + std::to_string(given.integer) + "</integer>";
    // An array runs the same loop as a dictionary with the key part left empty, so one loop serves
    // both.
    const bool isDictionary = given.kind == Given::Kind::Dictionary;
    std::string text = isDictionary ? "<dict>" : "<array>";
    for (size_t i = 0; i < given.elements.size(); ++i)
        text += (isDictionary ? "<key>" + given.keys[i] + "</key>" : "") + xmlOf(given.elements[i]);
    return text + (isDictionary ? "</dict>" : "</array>");
}

// Appends the objects of given, itself first; its object's number.
uint64_t appendObjects(const Given& given, std::vector<std::vector<uint8_t>>& objects) {
    // The given's own number is the object count before anything is appended, so a container
    // always numbers below its keys and elements.
    const uint64_t number = objects.size();
    // One-byte integer object, as in the hand-written list below. It is a leaf's final object, or
    // a place holder that a container overwrites once its children's numbers are known.
    objects.push_back({0x10, given.integer});
    if (given.kind == Given::Kind::Integer) return number;
    // keys gathers the key objects' numbers; once joined with values, it becomes the container's
    // full reference list.
    std::vector<uint64_t> keys, values;
    // A dictionary's keys are all appended before any value, so they take consecutive numbers
    // straight after the container. An array has no keys and skips this loop.
    for (const std::string& key : given.keys) {
        keys.push_back(objects.size());
        objects.push_back(plisttest::asciiObject(key));
    }
    // Each element recurses, so a nested container's whole subtree is numbered before the next
    // sibling. For { "b": 1, "b": 2 } the dictionary is 0, the two keys 1 and 2, and the integers
    // 3 and 4.
    for (const Given& element : given.elements) values.push_back(appendObjects(element, objects));
    // References go keys first, then values, the order the hand-written dictionary also uses; for
    // the example above the list is 1, 2, 3, 4.
    keys.insert(keys.end(), values.begin(), values.end());
    // 0xD marks a dictionary and 0xA an array, as the hand-written bytes show. The count is
    // values.size(), so each repeated key counts as its own entry.
    objects[number] = plisttest::containerObject(given.kind == Given::Kind::Dictionary ? 0xD : 0xA, values.size(), keys, 2);
    return number;
}

// Lays out the objects of a Given with the top one first, so it is numbered 0, then packs them
// into a whole binary list through the support helper.
std::vector<uint8_t> binaryOf(const Given& given) {
    std::vector<std::vector<uint8_t>> objects;
    appendObjects(given, objects);
    return plisttest::binaryList(objects, 2, 4);
}

}  // namespace

// Writes the sheet to a real file and reads it with fromFile, so the file path is covered as well
// as reads from memory.
TEST(PropertyListCodingTest, ReadsAnXmlFileWithEveryKindInFileOrder) {
    TemporaryDirectory directory;
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before fromFile opens it.
    std::ofstream(directory.file("sheet.plist")) << kSpriteSheetXml;

    PropertyList sheet = PropertyList::fromFile(directory.file("sheet.plist"));

    ASSERT_TRUE(sheet.isDictionary());
    EXPECT_EQ(sheet.keys(), (std::vector<std::string>{"frames", "metadata"}));
    // File order, not sorted order.
    EXPECT_EQ(sheet["frames"].keys(), (std::vector<std::string>{"star2.png", "star1.png"}));
    // A brace-shaped frame stays a plain string; nothing parses the numbers inside it.
    EXPECT_EQ(sheet["frames"]["star2.png"]["frame"].asString(), "{{2,2},{60,60}}");
    EXPECT_TRUE(sheet["frames"]["star2.png"]["rotated"].asBool());
    // The argument is true, so a false result can only come from the stored false value.
    EXPECT_FALSE(sheet["frames"]["star1.png"]["rotated"].asBool(true));
    const PropertyList& metadata = sheet["metadata"];
    EXPECT_EQ(metadata["format"].kind(), Kind::Integer);
    EXPECT_EQ(metadata["offset"].asInteger(), -20);
    EXPECT_EQ(metadata["scale"].kind(), Kind::Real);
    EXPECT_DOUBLE_EQ(metadata["scale"].asReal(), 0.5);
    EXPECT_EQ(metadata["pixels"].asData(), (std::vector<uint8_t>{0x00, 0x01, 0x02, 0xFF}));
    // The start of 2020 is 1577836800, plus 86400 for one day, plus 11045 for 3:04:05, which gives
    // 1577934245 seconds since 1970.
    EXPECT_DOUBLE_EQ(metadata["made"].asDate(), 1577934245.0);
    ASSERT_EQ(metadata["sizes"].size(), 2u);
    // The second element is the string "2.5", yet asReal answers 2.5, so a string holding a number
    // converts.
    EXPECT_DOUBLE_EQ(metadata["sizes"][1].asReal(), 2.5);
}

// Covers each kind in binary: a non-ASCII string, integers past 32 bits, INT64_MAX, a negative
// real, empty data, a fractional date, and an array holding an empty dictionary.
TEST(PropertyListCodingTest, BinaryRoundTripKeepsKindsValuesAndOrder) {
    PropertyList root = PropertyList::newDictionary();
    // Set first although it sorts last, so the key check at the end can tell insertion order from
    // sorted order.
    root.set("zeta", PropertyList::ofString("übermäßig ✓"));
    root.set("alpha", PropertyList::ofInteger(-9000000000));
    root.set("big", PropertyList::ofInteger(INT64_MAX));
    root.set("real", PropertyList::ofReal(-0.125));
    root.set("yes", PropertyList::ofBoolean(true));
    root.set("no", PropertyList::ofBoolean(false));
    root.set("bytes", PropertyList::ofData({0, 255, 7}));
    // Empty data must come back as data of size zero, not vanish.
    root.set("empty bytes", PropertyList::ofData({}));
    root.set("when", PropertyList::ofDate(1700000000.5));
    PropertyList list = PropertyList::newArray();
    list.append(PropertyList::newDictionary());
    list.append(PropertyList::ofInteger(3));
    root.set("list", list);

    std::vector<uint8_t> binary = root.toBinary();

    ASSERT_GT(binary.size(), 8u);
    // The first eight bytes must be the binary list magic.
    EXPECT_EQ(std::string(binary.begin(), binary.begin() + 8), "bplist00");
    PropertyList back = PropertyList::fromMemory(binary.data(), binary.size());
    // Equality covers the whole tree: every kind, every value and the nesting.
    EXPECT_EQ(back, root);
    EXPECT_EQ(back.keys().front(), "zeta");
}

// Offsets follow the object sizes: object 0 starts at 8, after the header; object 1 at 11, after
// three dictionary bytes; object 2 at 13; and the table at 15.
TEST(PropertyListCodingTest, ReadsAHandWrittenBinaryList) {
    // { "a": 5 }: dictionary, key string, one-byte integer, offset table, trailer.
    const std::vector<uint8_t> bytes = {
        'b', 'p', 'l', 'i', 's', 't', '0', '0',      //
        0xD1, 0x01, 0x02,                            // object 0: dictionary of 1, key ref 1, value ref 2
        0x51, 'a',                                   // object 1: ASCII string "a"
        0x10, 0x05,                                  // object 2: integer 5
        0x08, 0x0B, 0x0D,                            // offset table
        0, 0, 0, 0, 0, 0, 1, 1,                      // trailer: offset size 1, reference size 1
        0, 0, 0, 0, 0, 0, 0, 3,                      // 3 objects
        0, 0, 0, 0, 0, 0, 0, 0,                      // top object 0
        0, 0, 0, 0, 0, 0, 0, 15,                     // offset table at 15
    };
    // The two-argument overload, with no name given for a log line.
    PropertyList value = PropertyList::fromMemory(bytes.data(), bytes.size());
    EXPECT_EQ(value.keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(value["a"].asInteger(), 5);
}

// Every input must come back as none, with a line on stderr starting "PropertyList: ". The inputs
// cover empty input, plain text, cut XML and binary, nesting, and NULs in strings and keys.
TEST(PropertyListCodingTest, MalformedInputAnswersNoneAndLogsALine) {
    // A known-good binary list; the case below drops its second half, trailer included.
    std::vector<uint8_t> valid = parse(kSpriteSheetXml).toBinary();
    std::string deep = "<plist version=\"1.0\">";
    // 300 levels, all closed, so nothing but their depth can make the reader refuse it.
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    deep += "</plist>";
    // Deep enough to overflow the XML parser's stack if it were ever handed to it.
    std::string overflowing = "<plist version=\"1.0\">";
    for (int i = 0; i < 300000; ++i) overflowing += "<array>";
    overflowing += "</plist>";
    // Bytes are held in a std::string so embedded NULs survive. The explicit lengths given below
    // keep those NULs from ending the literals early.
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"plain text", "hello, world"},
        {"unclosed xml", std::string(kSpriteSheetXml).substr(0, 300)},
        {"binary header only", "bplist00"},
        {"binary garbage", "bplist00\xD1\x01\x02garbagegarbagegarbagegarbagegarbage"},
        {"truncated binary", std::string(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2))},
        {"nested too deep", deep},
        {"nested deep enough to overflow the parser", overflowing},
        // No writer can put a NUL in XML text; a binary list's is refused alike.
        {"XML string holding a NUL", std::string("<plist version=\"1.0\"><string>a\0b</string></plist>", 49)},
        {"key holding a NUL", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x53\x61\x00\x62\x10\x01\x08\x0b\x0f\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x11", 52)},
        {"ASCII string holding a NUL", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x6b\x53\x61\x00\x62\x08\x0b\x0d\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x11", 52)},
        {"UTF-16 string holding a NUL", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x6b\x62\x00\xe9\x00\x00\x08\x0b\x0d\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x12", 53)},
        // A UTF-16 count written as a 16-byte integer, which no writer makes.
        {"UTF-16 key with a long count holding a NUL", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x6f\x14\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\xd8\x00\x00\x00\x51\x63\x00\x08\x00\x0b\x00\x21\x00\x00\x00\x00\x00\x00\x02\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x23", 73)},
        {"UTF-16 string with a long count holding a NUL", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x51\x6b\x6f\x14\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\xd8\x00\x00\x00\x00\x08\x00\x0b\x00\x0d\x00\x00\x00\x00\x00\x00\x02\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x23", 73)},
    };
    // Each case is read under its own name, which then appears in any line it logs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capture starts before the read, so the line it writes is caught rather than printed.
        testing::internal::CaptureStderr();
        PropertyList value = PropertyList::fromMemory(c.bytes.data(), c.bytes.size(), c.name);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(value.isNone());
        // Only the prefix is checked, so the wording of each reason can change without breaking
        // this loop.
        EXPECT_NE(log.find("PropertyList: "), std::string::npos) << log;
    }
}

TEST(PropertyListCodingTest, EmptyAndSpacedContainersDoNotCountAsNesting) {
    std::string list = "<plist version=\"1.0\"><array>";
    // Three empty containers per pass, all one level under the outer array: self-closed, spaced
    // self-closed, and spaced open-close.
    for (int i = 0; i < 300; ++i) list += "<array/><dict /><array ></array>";
    list += "</array></plist>";
    PropertyList value = PropertyList::fromMemory(list.data(), list.size(), "wide");
    // 300 times 3 is 900. A reader that counted these forms as opened levels would refuse this
    // list for depth.
    EXPECT_EQ(value.size(), 900u);
}

// A default-built PropertyList is none; writing it gives no bytes and one log line.
TEST(PropertyListCodingTest, WritingNoneAnswersEmptyAndLogs) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PropertyList().toBinary().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("PropertyList: "), std::string::npos);
}

namespace {

// Wraps one element in a declared plist array, so the value under test is always element 0.
std::string listOf(const std::string& element) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" + element + "</array></plist>";
}

}  // namespace

// Integer text above INT64_MAX, up to 2^64 − 1, keeps Integer kind and its exact text. It answers
// INT64_MAX as an integer and its true size as a real, and survives the binary round trip;
// negatives down to INT64_MIN read as usual.
TEST(PropertyListCodingTest, IntegersOfTwoToTheSixtyThreeAndAboveStayPositive) {
    struct Case {
        const char* text;
        int64_t asInteger;
        double asReal;
    };
    // 9223372036854775808 is 2^63, one past INT64_MAX; 18446744073709551615 is 2^64 − 1.
    const Case cases[] = {
        {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
        {"9223372036854775808", INT64_MAX, 9223372036854775808.0},
        {"18446744073709551615", INT64_MAX, 18446744073709551615.0},
        {"-1", -1, -1.0},
        {"-9223372036854775808", INT64_MIN, -9223372036854775808.0},
    };
    for (const Case& c : cases) {
        const PropertyList xml = parse(listOf(std::string("<integer>") + c.text + "</integer>"));
        const std::vector<uint8_t> binary = xml.toBinary();
        const PropertyList reread = PropertyList::fromMemory(binary.data(), binary.size(), "test");
        // The XML read and its binary reread must agree on every accessor, so the writer keeps
        // what the reader made of the text.
        for (const PropertyList& list : {xml, reread}) {
            EXPECT_EQ(list[0].kind(), PropertyList::Kind::Integer) << c.text;
            // asString gives back the digits as written, even when asInteger cannot hold the
            // value.
            EXPECT_EQ(list[0].asString(), c.text);
            EXPECT_EQ(list[0].asInteger(), c.asInteger) << c.text;
            EXPECT_EQ(list[0].asReal(), c.asReal) << c.text;
            // Every case is nonzero, so each reads as true.
            EXPECT_TRUE(list[0].asBool()) << c.text;
        }
        EXPECT_EQ(reread, xml) << c.text;
    }
}

// Each date must read as the same seconds since 1970 from XML, from the binary written from it,
// and from a date made in memory, for years from 1900 to 3000.
TEST(PropertyListCodingTest, DatesFarFromTheReferenceDateDoNotWrap) {
    struct Case {
        const char* text;
        double secondsSince1970;
    };
    const Case cases[] = {
        {"1900-01-01T00:00:00Z", -2208988800.0},
        {"1933-01-01T00:00:00Z", -1167609600.0},
        {"2020-01-02T03:04:05Z", 1577934245.0},
        {"2069-01-19T03:14:07Z", 3125790847.0},
        {"2100-06-01T12:00:00Z", 4115534400.0},
        {"3000-01-01T00:00:00Z", 32503680000.0},
    };
    for (const Case& c : cases) {
        const PropertyList xml = parse(listOf(std::string("<date>") + c.text + "</date>"));
        const std::vector<uint8_t> binary = xml.toBinary();
        const PropertyList reread = PropertyList::fromMemory(binary.data(), binary.size(), "test");
        EXPECT_EQ(xml[0].asDate(), c.secondsSince1970) << c.text;
        EXPECT_EQ(reread[0].asDate(), c.secondsSince1970) << c.text;
        // Made in memory and written, the date comes back the same.
        PropertyList made = PropertyList::newArray();
        made.append(PropertyList::ofDate(c.secondsSince1970));
        const std::vector<uint8_t> written = made.toBinary();
        // Goes from seconds to binary and back, with no text form involved.
        EXPECT_EQ(PropertyList::fromMemory(written.data(), written.size(), "test")[0].asDate(), c.secondsSince1970) << c.text;
    }
}

// Values no date text could carry, NaN, both infinities and ±1e300, are each written to binary and
// read back as a Date.
TEST(PropertyListCodingTest, DatesOfAnyDoubleWriteBackExactly) {
    for (double seconds : {std::nan(""), double(INFINITY), -double(INFINITY), 1e300, -1e300}) {
        SCOPED_TRACE(seconds);
        PropertyList root = PropertyList::newDictionary();
        root.set("when", PropertyList::ofDate(seconds));
        const std::vector<uint8_t> binary = root.toBinary();
        const PropertyList back = PropertyList::fromMemory(binary.data(), binary.size());
        EXPECT_EQ(back["when"].kind(), Kind::Date);
        // Tree equality is expected to hold even for NaN, where comparing the two doubles with ==
        // would fail.
        EXPECT_EQ(back, root);
        // NaN is unequal to itself, so that case is checked with isnan.
        if (std::isnan(seconds)) {
            EXPECT_TRUE(std::isnan(back["when"].asDate()));
        } else {
            EXPECT_EQ(back["when"].asDate(), seconds);
        }
    }
}

TEST(PropertyListCodingTest, ANaNDateReadFromABinaryListWritesBackBitForBit) {
    const uint64_t nan = 0x7FF8000000000123;  // a quiet NaN with a payload
    std::vector<uint8_t> date = {0x33};
    // Appends the double's eight bytes, most significant first: shift 56 gives 0x7F and shift 0
    // gives 0x23.
    for (int shift = 56; shift >= 0; shift -= 8) date.push_back(uint8_t(nan >> shift));
    // Object 0 is an array of one that refers to object 1, the date, laid out with the helper's
    // default layout.
    const std::vector<uint8_t> bytes = plisttest::binaryList({{0xA1, 0x01}, date});

    const PropertyList list = PropertyList::fromMemory(bytes.data(), bytes.size(), "nan date");
    ASSERT_EQ(list[0].kind(), Kind::Date);
    EXPECT_TRUE(std::isnan(list[0].asDate()));
    const std::vector<uint8_t> written = list.toBinary();
    // Output equal byte for byte means the writer kept the NaN's payload bits and laid the list
    // out as the helper does.
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(PropertyList::fromMemory(written.data(), written.size(), "written"), list);
}

TEST(PropertyListCodingTest, StringsThatAreNotUtf8ReadAsLatin1AndWriteBackAsTheyRead) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string key;
        std::string value;
    };
    // { key: value } with an ASCII-kind key and value of the given bytes.
    auto dictionary = [](std::vector<uint8_t> key, std::vector<uint8_t> value) {
        // 0x50 with the byte count in the low four bits marks an ASCII-kind string, as in the
        // hand-written list; every count here stays below 16.
        key.insert(key.begin(), uint8_t(0x50 | (key.size())));
        value.insert(value.begin(), uint8_t(0x50 | (value.size())));
        // Object 0 is a dictionary of one, with key reference 1 and value reference 2.
        return plisttest::binaryList({{0xD1, 0x01, 0x02}, key, value});
    };
    // Valid UTF-8 sequences read as UTF-8 and every other byte as one Latin-1 character. So 'a',
    // C3 A9, E9 reads as a, é, é, while an overlong slash or an encoded surrogate reads byte by
    // byte.
    const Case cases[] = {
        {"Latin-1 e acute", dictionary({'k'}, {0xE9}), "k", "\u00E9"},
        {"a lone 0xFF", dictionary({'k'}, {0xFF}), "k", "\u00FF"},
        {"UTF-8 then Latin-1", dictionary({'k'}, {'a', 0xC3, 0xA9, 0xE9}), "k", "a\u00E9\u00E9"},
        {"an overlong slash", dictionary({'k'}, {0xC0, 0xAF}), "k", "\u00C0\u00AF"},
        {"an encoded surrogate", dictionary({'k'}, {0xED, 0xA0, 0x80}), "k", "\u00ED\u00A0\u0080"},
        {"a Latin-1 key", dictionary({'k', 0xE9}, {'v'}), "k\u00E9", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PropertyList read = PropertyList::fromMemory(c.bytes.data(), c.bytes.size(), c.name);
        ASSERT_TRUE(read.isDictionary());
        EXPECT_EQ(read.keys(), std::vector<std::string>{c.key});
        EXPECT_EQ(read[c.key].asString(), c.value);
        // Writing back and reading again must give the same tree, so the writer puts out what the
        // reader decoded.
        const std::vector<uint8_t> written = read.toBinary();
        EXPECT_EQ(PropertyList::fromMemory(written.data(), written.size(), "written"), read);
    }
    // Made in memory, such a string writes as it would read.
    PropertyList made = PropertyList::newArray();
    // "\xE9t\xE9" is not UTF-8, so this string made in memory reads back as Latin-1 é, t, é.
    made.append(PropertyList::ofString("\xE9t\xE9"));
    const std::vector<uint8_t> written = made.toBinary();
    EXPECT_EQ(PropertyList::fromMemory(written.data(), written.size(), "made")[0].asString(), "\u00E9t\u00E9");
}

TEST(PropertyListCodingTest, AnObjectThatRefersToItselfIsRefusedForThatReason) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> objects;
    };
    // A1 or D1 starts a container of one, followed by its references. Each case leads back to
    // object 0, either directly or through another container.
    const Case cases[] = {
        {"an array holding itself", {{0xA1, 0x00}}},
        {"a dictionary holding itself", {{0xD1, 0x01, 0x00}, {0x51, 'k'}}},
        {"a dictionary keyed by itself", {{0xD1, 0x00, 0x01}, {0x51, 'v'}}},
        {"two arrays holding each other", {{0xA1, 0x01}, {0xA2, 0x02, 0x00}, {0x51, 's'}}},
        {"a dictionary through an array", {{0xD1, 0x01, 0x02}, {0x51, 'k'}, {0xA1, 0x00}}},
    };
    // Each list must be refused, with that reason in its log line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = plisttest::binaryList(c.objects);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(PropertyList::fromMemory(bytes.data(), bytes.size(), c.name).isNone());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("(an object refers to itself)"), std::string::npos) << log;
    }
    // An object held twice is no cycle.
    const std::vector<uint8_t> shared = plisttest::binaryList({{0xA2, 0x01, 0x01}, {0xA1, 0x02}, {0x10, 0x07}});
    const PropertyList list = PropertyList::fromMemory(shared.data(), shared.size(), "shared");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1][0].asInteger(), 7);
}

TEST(PropertyListCodingTest, KeysThatReadTheSameKeepTheLastValueInTheFirstPlaceAndNameTheKey) {
    // { first: 1, "m": 3, second: 2 } with ASCII-kind keys of the given bytes: read as Latin-1,
    // the lone 0xE9 is the same key as its UTF-8 form. The line names the key as it reads.
    auto dictionary = [](std::vector<uint8_t> first, std::vector<uint8_t> second) {
        first.insert(first.begin(), uint8_t(0x50 | first.size()));
        second.insert(second.begin(), uint8_t(0x50 | second.size()));
        // Object 0 is a dictionary of three, with keys 1, 2, 3 and values 4, 5, 6. So first maps
        // to 1, "m" to 3, and second to 2.
        return plisttest::binaryList(
            {{0xD3, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, first, {0x51, 'm'}, second, {0x10, 0x01}, {0x10, 0x03}, {0x10, 0x02}});
    };
    // The same layout in XML, with a plain k given twice.
    const std::string xml = "<plist version=\"1.0\"><dict><key>k</key><integer>1</integer><key>m</key><integer>3</integer>"
                            "<key>k</key><integer>2</integer></dict></plist>";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string key;
    };
    // 0xE9 alone reads as Latin-1 é and C3 A9 as UTF-8 é, so in either order the two keys read the
    // same.
    const Case cases[] = {
        {"Latin-1 first", dictionary({0xE9}, {0xC3, 0xA9}), "\u00E9"},
        {"UTF-8 first", dictionary({0xC3, 0xA9}, {0xE9}), "\u00E9"},
        {"Latin-1 twice", dictionary({0xE9}, {0xE9}), "\u00E9"},
        {"the same key twice", dictionary({'k'}, {'k'}), "k"},
        {"the same key twice in XML", {xml.begin(), xml.end()}, "k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const PropertyList read = PropertyList::fromMemory(c.bytes.data(), c.bytes.size(), "Settings.plist");
        const std::string log = testing::internal::GetCapturedStderr();
        // The repeated key keeps the first place, ahead of "m", while its value is the last one
        // given, 2.
        EXPECT_EQ(read.keys(), (std::vector<std::string>{c.key, "m"}));
        EXPECT_EQ(read[c.key].asInteger(), 2);
        EXPECT_EQ(read["m"].asInteger(), 3);
        // The whole log must be exactly one line, naming the file and the key as it reads.
        EXPECT_EQ(log, "PropertyList: in 'Settings.plist', the key '" + c.key +
                           "' is repeated in its dictionary, the last value kept\n");
        const std::vector<uint8_t> written = read.toBinary();
        EXPECT_EQ(PropertyList::fromMemory(written.data(), written.size(), "written"), read);
    }
    // However many repeat, in however many dictionaries: one line.
    const std::vector<uint8_t> nested = plisttest::binaryList({{0xA2, 0x01, 0x01}, {0xD2, 0x02, 0x03, 0x04, 0x04}, {0x51, 0xE9},
                                                              {0x52, 0xC3, 0xA9}, {0x10, 0x01}});
    // Object 0 refers twice to dictionary 1, whose two keys, 0xE9 and C3 A9, both read as é and
    // share value 4. The single line names é and 1 more.
    testing::internal::CaptureStderr();
    const PropertyList list = PropertyList::fromMemory(nested.data(), nested.size(), "nested");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PropertyList: in 'nested', the key '\u00E9' and 1 more are repeated in their dictionaries, the last "
              "value of each kept\n");
    // Each copy keeps just one key.
    EXPECT_EQ(list[1].keys(), std::vector<std::string>{"\u00E9"});
}

// The line counts the keys a read found repeated, once each however often each is given, and
// names the first of them the text gives: by where it is first given, whatever its place in
// the sort that finds the repeats, and across dictionaries in the order of the text, though an
// inner dictionary is indexed before the one holding it. Alike in XML and in binary.
TEST(PropertyListCodingTest, TheLineCountsRepeatedKeysOnceAndNamesTheFirstTheTextGives) {
    // Suffix for a lone repeated key. The next one is for two, since every other case here repeats
    // exactly two keys.
    const std::string one = "' is repeated in its dictionary, the last value kept";
    const std::string more = "' and 1 more are repeated in their dictionaries, the last value of each kept";
    // A dictionary giving one key twice, with values 1 and 2.
    const auto twice = [](const std::string& key) { return dictionary({{key, integer(1)}, {key, integer(2)}}); };
    // In "two keys repeated, the later one sorting first", b is given before a, so the line names
    // b even though a sorts first.
    const struct {
        const char* name;
        Given list;
        std::string line;
    } cases[] = {
        {"one key given three times", dictionary({{"SignedIn", integer(1)}, {"SignedIn", integer(2)}, {"SignedIn", integer(3)}}),
         "the key 'SignedIn" + one},
        {"two keys repeated, the later one sorting first",
         dictionary({{"b", integer(1)}, {"a", integer(2)}, {"b", integer(3)}, {"a", integer(4)}}), "the key 'b" + more},
        {"the first key given, repeated after another's repeat",
         dictionary({{"z", integer(1)}, {"y", integer(2)}, {"y", integer(3)}, {"z", integer(4)}}), "the key 'z" + more},
        {"a key given before a dictionary that repeats one of its own",
         dictionary({{"z", integer(1)}, {"inner", twice("a")}, {"z", integer(2)}}), "the key 'z" + more},
        {"a key repeated whose first value repeats one of its own", dictionary({{"z", twice("a")}, {"z", integer(1)}}),
         "the key 'z" + more},
        {"a key given after a dictionary that repeats one of its own",
         dictionary({{"inner", twice("y")}, {"b", integer(1)}, {"b", integer(2)}}), "the key 'y" + more},
        {"a key given before an array holding a dictionary that repeats one",
         dictionary({{"z", integer(1)}, {"list", array({integer(0), twice("a")})}, {"z", integer(2)}}), "the key 'z" + more},
        {"two dictionaries in an array, the later one's key sorting first", array({twice("x"), twice("w")}),
         "the key 'x" + more},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the bare plist wrapper is added, with no declaration or version.
        const std::string xml = "<plist>" + xmlOf(c.list) + "</plist>";
        const std::vector<uint8_t> binary = binaryOf(c.list);
        PropertyList::ReadReport xmlReport, binaryReport;
        // The ReadReport overload hands back the refusal and the repeated-keys line as strings,
        // which are compared directly below.
        const PropertyList fromXml = PropertyList::fromMemory(xml.data(), xml.size(), "Repeated.plist", xmlReport);
        const PropertyList fromBinary = PropertyList::fromMemory(binary.data(), binary.size(), "Repeated.plist", binaryReport);
        EXPECT_EQ(xmlReport.refusal, "");
        EXPECT_EQ(xmlReport.repeatedKeys, c.line);
        EXPECT_EQ(binaryReport.refusal, "");
        EXPECT_EQ(binaryReport.repeatedKeys, c.line);
        // Both formats must also give equal trees.
        EXPECT_EQ(fromBinary, fromXml);
    }
}

// plistlib writes a return in a key as a line feed: its "a\r" and "a\n" are one key twice in
// the XML it writes, which reads as plistlib reads it, holding the last value.
TEST(PropertyListCodingTest, KeysPlistlibWritesThatXmlReadsAsOneReadAsPlistlibReadsThem) {
    PropertyList made = PropertyList::newDictionary();
    made.set("a\r", PropertyList::ofInteger(1));
    made.set("a\n", PropertyList::ofInteger(2));
    // plistlib is handed the binary list and writes it as XML; an empty result means plistlib
    // could not run.
    const std::vector<std::string> xml = plisttest::plistlibWritesXml({made.toBinary()});
    ASSERT_EQ(xml.size(), 1u) << "plistlib cannot run";
    // Both keys must appear as "a\n": the second search starts past the first match, so it must
    // find the other key.
    const size_t first = xml[0].find("<key>a\n</key>");
    ASSERT_NE(first, std::string::npos) << xml[0];
    ASSERT_NE(xml[0].find("<key>a\n</key>", first + 1), std::string::npos) << xml[0];
    const std::vector<uint8_t> bytes(xml[0].begin(), xml[0].end());

    testing::internal::CaptureStderr();
    const PropertyList read = PropertyList::fromMemory(bytes.data(), bytes.size(), "plistlib");
    // One line names the key read twice, its line feed written as \x0a.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PropertyList: in 'plistlib', the key 'a\\x0a' is repeated in its dictionary, the last value kept\n");
    // Read as one key, holding the last value given, 2.
    EXPECT_EQ(read.keys(), std::vector<std::string>{"a\n"});
    EXPECT_EQ(read["a\n"].asInteger(), 2);
    // The canonical form must match plistlib's own read of the same XML.
    EXPECT_EQ(plisttest::canonicalForm(read), plisttest::plistlibReads({bytes}).at(0));
}
