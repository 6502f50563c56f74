// The count of an XML list before libplist parses it: what writers make is read whole, markup
// that libplist reads otherwise than a plain search for tags would is counted as libplist
// reads it, and text libplist fails on is refused before libplist builds any of it.

// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/support/NestedXml.h"

using platform::PropertyList;
using plisttest::NestingForm;

namespace {

struct Read {
    PropertyList list;
    std::string refusal;
};

Read read(const std::string& text) {
    Read result;
    result.list = PropertyList::fromMemory(text.data(), text.size(), "test", result.refusal);
    return result;
}

// Levels of arrays below list's top, following each array's last element while it is one.
int nesting(const PropertyList& list) {
    int levels = 0;
    for (const PropertyList* node = &list; node->isArray() && node->size() > 0 && (*node)[node->size() - 1].isArray();
         node = &(*node)[node->size() - 1])
        ++levels;
    return levels;
}

// As Python 3.11's plistlib.dumps writes it.
const char* const kPlistlib = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>music</key>
	<true/>
	<key>sound</key>
	<false/>
	<key>highScore</key>
	<integer>123456</integer>
	<key>volume</key>
	<real>0.75</real>
	<key>name</key>
	<string>Zoë &amp; &lt;friends&gt;</string>
	<key>avatar</key>
	<data>
	iVBORw0KGgo=
	</data>
	<key>lastPlayed</key>
	<date>2024-05-01T12:30:00Z</date>
	<key>scores</key>
	<array>
		<integer>10</integer>
		<integer>-3</integer>
		<integer>9223372036854775807</integer>
	</array>
	<key>levels</key>
	<dict>
		<key>Classic</key>
		<dict>
			<key>best</key>
			<integer>9</integer>
			<key>stars</key>
			<array/>
		</dict>
		<key>Endless</key>
		<dict/>
	</dict>
</dict>
</plist>
)";

}  // namespace

TEST(PlistXmlScanTest, AListPythonsPlistlibWroteIsReadWhole) {
    const Read r = read(kPlistlib);
    ASSERT_EQ(r.refusal, "");
    const PropertyList& list = r.list;
    EXPECT_TRUE(list["music"].asBool());
    EXPECT_FALSE(list["sound"].asBool(true));
    EXPECT_EQ(list["highScore"].asInteger(), 123456);
    EXPECT_EQ(list["volume"].asReal(), 0.75);
    EXPECT_EQ(list["name"].asString(), "Zo\u00EB & <friends>");
    EXPECT_EQ(list["avatar"].asData(), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(list["lastPlayed"].kind(), PropertyList::Kind::Date);
    EXPECT_EQ(list["scores"][2].asInteger(), 9223372036854775807);
    EXPECT_EQ(list["levels"]["Classic"]["best"].asInteger(), 9);
    EXPECT_EQ(list["levels"]["Classic"]["stars"].size(), 0u);
    EXPECT_TRUE(list["levels"]["Endless"].isDictionary());
}

// What other writers and a hand edit put in a list, each read for the string it holds.
TEST(PlistXmlScanTest, WhatOtherWritersAndHandEditsPutInAListIsRead) {
    const struct {
        const char* name;
        std::string text;
        const char* value;
    } cases[] = {
        {"libplist's writer",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n\t<key>v</key>\n"
         "\t<string>a</string>\n\t<key>e</key>\n\t<array/>\n</dict>\n</plist>\n",
         "a"},
        {"a CRLF file with no declaration",
         "<plist version=\"1.0\">\r\n<dict>\r\n\t<key>v</key>\r\n\t<string>a</string>\r\n</dict>\r\n</plist>\r\n", "a"},
        {"character references", "<plist><dict><key>v</key><string>&#233;&#xE9;&#X1F600;&apos;&quot;</string></dict></plist>",
         "\u00E9\u00E9\U0001F600'\""},
        {"a comment between key and value",
         "<plist><dict><key>v</key><!-- set by hand --><string>a</string></dict></plist>", "a"},
        {"CDATA and comments in the text",
         "<plist><dict><key>v</key><string>a<![CDATA[<&>]]><!-- c -->b</string></dict></plist>", "a<&>b"},
        {"an internal subset", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]><plist><dict><key>v</key><string>a</string></dict></plist>",
         "a"},
        {"spaces in tags", "<plist version=\"1.0\" ><dict ><key >v</key ><string >a</string\n></dict ></plist >", "a"},
        {"an empty key's value in an empty tag", "<plist><dict><key>v</key><string/></dict></plist>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = read(c.text);
        EXPECT_EQ(r.refusal, "");
        EXPECT_EQ(r.list["v"].asString(), c.value);
    }
}

class NestingFormTest : public testing::TestWithParam<NestingForm> {};

// Each form nests 256 levels within the limit and is read as deep; one level more is refused
// for its depth, and so is a megabyte of levels left open, which libplist once built 100,000
// and more levels deep.
TEST_P(NestingFormTest, IsReadToTheDepthLimitAndRefusedPastIt) {
    const NestingForm& form = GetParam();
    const Read atTheLimit = read(plisttest::nestedXml(form, 256));
    ASSERT_EQ(atTheLimit.refusal, "");
    EXPECT_EQ(nesting(atTheLimit.list), 255);
    EXPECT_EQ(read(plisttest::nestedXml(form, 257)).refusal, "nesting deeper than 256");
    EXPECT_EQ(read(plisttest::nestedXmlOfSize(form, 1 << 20)).refusal, "nesting deeper than 256");
}

INSTANTIATE_TEST_SUITE_P(Forms, NestingFormTest, testing::ValuesIn(plisttest::nestingForms()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every element that makes a value or a key counts, the top included; the wrapper does not.
TEST(PlistXmlScanTest, ValuesAndKeysAreReadToTheValueLimitAndRefusedPastIt) {
    const auto repeated = [](const std::string& text, size_t count) {
        std::string all;
        for (size_t i = 0; i < count; ++i) all += text;
        return all;
    };
    const struct {
        const char* name;
        std::string atTheLimit;
        std::string past;
    } cases[] = {
        {"trues after an empty instruction", "<?><plist><array>" + repeated("<true/>", 65535) + "</array></plist>",
         "<?><plist><array>" + repeated("<true/>", 65536) + "</array></plist>"},
        {"trues in quoted-'/>' arrays", "<plist><array a=\"/>\">" + repeated("<true a=\"/>\"/>", 65535) + "</array></plist>",
         "<plist><array a=\"/>\">" + repeated("<true a=\"/>\"/>", 65536) + "</array></plist>"},
        // A key left without a value is read and dropped: it counts all the same.
        {"keys", "<plist><dict>" + repeated("<key>k</key><true/>", 32767) + "<key>k</key></dict></plist>",
         "<plist><dict>" + repeated("<key>k</key><true/>", 32767) + "<key>k</key><true/></dict></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.atTheLimit).refusal, "");
        EXPECT_EQ(read(c.past).refusal, "more than 65536 values");
    }
}

// libplist fails on these, after building what comes before the fault and freeing it by
// recursion; the count refuses them before libplist builds anything. A wrapper anywhere but
// first libplist would read (nesting it, or stopping at it), but no writer makes one.
TEST(PlistXmlScanTest, TextLibplistFailsOnOrAWrapperNotFirstIsRefusedBeforeLibplistReadsIt) {
    const std::string deep = plisttest::nestedXml(plisttest::nestingForms().front(), 200);
    const struct {
        const char* name;
        std::string text;
        const char* refusal;
    } cases[] = {
        {"a '/' and a space ending an empty array's name", "<plist><array/ ><true/></array></plist>", "not a property list"},
        {"single quotes, which libplist does not honour", "<plist><array a='/>'><true/></array></plist>",
         "not a property list"},
        {"a quote never closed", "<plist><array a=\"><true/></array></plist>", "not a property list"},
        {"a value without a key", "<plist><dict><true/></dict></plist>", "not a property list"},
        {"an empty key", "<plist><dict><key/><true/></dict></plist>", "not a property list"},
        {"a closing tag of another element", "<plist><array></dict></plist>", "not a property list"},
        {"a closing tag of the wrapper inside a value", "<plist><array></plist>", "not a property list"},
        {"an element of no kind", "<plist><arrays></arrays></plist>", "not a property list"},
        {"a list left open", "<plist><array><true/>", "not a property list"},
        {"a wrapper left open around an empty array", "<plist><array/>", "not a property list"},
        {"an empty wrapper", "<plist/>", "not a property list"},
        {"a wrapper holding nothing", "<plist></plist>", "not a property list"},
        {"no element", "<?xml version=\"1.0\"?><!-- nothing -->", "not a property list"},
        {"text outside the elements", "<plist>x<true/></plist>", "not a property list"},
        {"CDATA outside a value", "<plist><![CDATA[x]]><true/></plist>", "not a property list"},
        {"a lower-case DOCTYPE", "<!doctype plist><plist><true/></plist>", "not a property list"},
        {"a comment never closed", "<plist><array><!-- <true/></array></plist>", "not a property list"},
        {"an instruction in a value's text", "<plist><string>a<?x?></string></plist>", "not a property list"},
        {"a value's closing tag with more after its name", "<plist><string>a</stringx></plist>", "not a property list"},
        {"an entity of no name", "<plist><string>&bogus;</string></plist>", "not a property list"},
        {"an entity with no ';'", "<plist><string>a &amp b</string></plist>", "not a property list"},
        {"an empty entity", "<plist><string>&;</string></plist>", "not a property list"},
        {"character 0", "<plist><string>&#0;</string></plist>", "not a property list"},
        {"a character past U+10FFFF", "<plist><string>&#x110000;</string></plist>", "not a property list"},
        {"a character reference too long", "<plist><string>&#00000065;</string></plist>", "not a property list"},
        {"a key's entity of no name", "<plist><dict><key>&bogus;</key><true/></dict></plist>", "not a property list"},
        {"a deep list ending in a fault", deep.substr(0, deep.size() - 16) + "</dict></plist>", "not a property list"},
        {"a wrapper inside a value", "<plist><array><plist><true/></plist></array></plist>", "a malformed XML list"},
        {"a wrapper inside a wrapper", "<plist><plist><true/></plist></plist>", "a malformed XML list"},
        {"a wrapper after an empty top array", "<array/><plist><true/></plist>", "a malformed XML list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text).refusal, c.refusal);
    }
}

// libplist stops at the end of the top value, reading nothing after it, and adds what follows
// a top array written empty to that array: the count reads both as libplist does.
TEST(PlistXmlScanTest, TheTopValueIsReadAsLibplistEndsAndFillsIt) {
    const Read scalar = read("<plist><string>a</string></plist> <<< not read");
    EXPECT_EQ(scalar.list.asString(), "a");
    const Read closed = read("<plist><array><true/></array></plist><dict>");
    EXPECT_EQ(closed.list.size(), 1u);
    const Read filled = read("<plist><array/></plist><true/><array><false/></array>");
    ASSERT_EQ(filled.list.size(), 2u);
    EXPECT_FALSE(filled.list[1][0].asBool(true));
}
