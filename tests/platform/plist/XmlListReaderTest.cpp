// XML lists read through expat as Python's plistlib reads them: what its writer, libplist's and
// a hand edit make, every list the game ships, every kind of value's text; lists of every depth
// and size up to the limits; and hostile text refused, each for its reason, before it costs
// more than the limits allow.

// STD
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/PropertyList.h"
#include "tests/platform/plist/EveryReader.h"
#include "tests/platform/plist/HeapUse.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"

using platform::PropertyList;
using plisttest::canonicalForm;

namespace {

struct Read {
    PropertyList list;
    std::string refusal;
};

Read read(const std::string& text) {
    PropertyList::ReadReport report;
    PropertyList list = PropertyList::fromMemory(text.data(), text.size(), "test", report);
    return {std::move(list), report.refusal};
}

std::vector<uint8_t> bytesOfText(const std::string& text) { return {text.begin(), text.end()}; }

std::string repeated(const std::string& text, size_t count) {
    std::string all;
    all.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) all += text;
    return all;
}

std::string inWrapper(const std::string& body) { return "<plist version=\"1.0\">" + body + "</plist>"; }

// Arrays nested levels deep, between put after each opening tag.
std::string nested(size_t levels, const std::string& between) {
    return inWrapper(repeated("<array>" + between, levels) + repeated("</array>", levels));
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

TEST(XmlListReaderTest, AListPythonsPlistlibWroteIsReadWhole) {
    const Read r = read(kPlistlib);
    ASSERT_EQ(r.refusal, "");
    const PropertyList& list = r.list;
    EXPECT_EQ(list.keys(), (std::vector<std::string>{"music", "sound", "highScore", "volume", "name", "avatar",
                                                     "lastPlayed", "scores", "levels"}));
    EXPECT_TRUE(list["music"].asBool());
    EXPECT_FALSE(list["sound"].asBool(true));
    EXPECT_EQ(list["highScore"].asInteger(), 123456);
    EXPECT_EQ(list["volume"].asReal(), 0.75);
    EXPECT_EQ(list["name"].asString(), "Zo\u00EB & <friends>");
    EXPECT_EQ(list["avatar"].asData(), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(list["lastPlayed"].asDate(), 1714566600.0);
    EXPECT_EQ(list["scores"][2].asInteger(), 9223372036854775807);
    EXPECT_EQ(list["levels"]["Classic"]["best"].asInteger(), 9);
    EXPECT_EQ(list["levels"]["Classic"]["stars"].size(), 0u);
    EXPECT_TRUE(list["levels"]["Endless"].isDictionary());
    EXPECT_EQ(canonicalForm(list), plisttest::plistlibReads({bytesOfText(kPlistlib)}).at(0));
}

// What other writers and hand edits put in a list, each read for the string it holds, as plistlib
// reads it where it takes the text for XML (it looks for "<?xml" or "<plist" first).
TEST(XmlListReaderTest, WhatOtherWritersAndHandEditsPutInAListIsRead) {
    const struct {
        const char* name;
        std::string text;
        const char* value;
        bool plistlibTakesIt = true;
    } cases[] = {
        {"libplist's writer",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n\t<key>v</key>\n"
         "\t<string>a</string>\n\t<key>e</key>\n\t<array/>\n</dict>\n</plist>\n",
         "a"},
        {"a CRLF file with no declaration, its line ends read as line feeds",
         "<plist version=\"1.0\">\r\n<dict>\r\n\t<key>v</key>\r\n\t<string>a\r\nb\rc</string>\r\n</dict>\r\n</plist>\r\n",
         "a\nb\nc"},
        {"a return as a reference", "<plist><dict><key>v</key><string>a&#13;&#xD;</string></dict></plist>", "a\r\r"},
        {"character references and entities",
         "<plist><dict><key>v</key><string>&#233;&#xE9;&#x1F600;&apos;&quot;&amp;&lt;&gt;</string></dict></plist>",
         "\u00E9\u00E9\U0001F600'\"&<>"},
        {"a comment between key and value", "<plist><dict><key>v</key><!-- set by hand --><string>a</string></dict></plist>",
         "a"},
        {"CDATA and comments in the text", "<plist><dict><key>v</key><string>a<![CDATA[<&>]]><!-- c -->b</string></dict></plist>",
         "a<&>b"},
        {"tabs and spaces kept in the text", "<plist><dict><key>v</key><string>\t a \t</string></dict></plist>", "\t a \t"},
        {"spaces in tags and attributes", "<plist version='1.0' ><dict a=\"/>\"><key >v</key ><string\t>a</string\n></dict ></plist >",
         "a"},
        {"an empty string written empty", "<plist><dict><key>v</key><string/></dict></plist>", ""},
        {"a byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><plist><dict><key>v</key><string>a</string></dict></plist>", "a"},
        {"no wrapper", "<dict><key>v</key><string>a</string></dict>", "a", false},
        {"instructions and comments around",
         "<?xml version=\"1.0\"?><?x y?><!-- c --><plist><dict><key>v</key><string>a</string></dict></plist><!-- c -->", "a"},
        {"a Latin-1 declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>v</key><string>\xE9</string></dict></plist>",
         "\u00E9"},
        {"an ASCII declaration", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><plist><dict><key>v</key><string>a</string></dict></plist>",
         "a"},
        {"a standalone declaration", "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE plist><plist><dict><key>v</key><string>a</string></dict></plist>",
         "a"},
    };
    std::vector<std::vector<uint8_t>> texts;
    for (const auto& c : cases) texts.push_back(bytesOfText(c.text));
    const std::vector<std::string> plistlib = plisttest::plistlibReads(texts);
    ASSERT_EQ(plistlib.size(), texts.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Read r = read(cases[i].text);
        EXPECT_EQ(r.refusal, "");
        EXPECT_EQ(r.list["v"].asString(), cases[i].value);
        if (cases[i].plistlibTakesIt) EXPECT_EQ(canonicalForm(r.list), plistlib[i]);
    }
}

// Each value's text in the forms plistlib reads and in forms it refuses, read alike. The
// forms plistlib reads past what its writer makes and we refuse are listed apart.
TEST(XmlListReaderTest, EveryValueReadsAsPlistlibReadsIt) {
    const std::vector<std::string> alike = {
        // Integers: spaces around, signs, hexadecimal only at the very start, the range of
        // 64 bits signed and unsigned.
        "<integer>0</integer>", "<integer> 42 \n</integer>", "<integer>+7</integer>", "<integer>-0</integer>",
        "<integer>007</integer>", "<integer>-9223372036854775808</integer>", "<integer>9223372036854775807</integer>",
        "<integer>9223372036854775808</integer>", "<integer>18446744073709551615</integer>", "<integer>0x1F</integer>",
        "<integer>0XfFfFfFfFfFfFfFfF</integer>", "<integer>0x10 </integer>", "<integer> 0x10</integer>",
        "<integer>-0x10</integer>", "<integer>0x</integer>", "<integer></integer>", "<integer>1.5</integer>",
        "<integer>1e3</integer>", "<integer>- 1</integer>", "<integer>--1</integer>", "<integer>1 2</integer>",
        "<integer>0x1g</integer>",
        // Reals: as float() reads them, with the largest and least doubles and past them.
        "<real>0.5</real>", "<real> -1.25e-3 </real>", "<real>.5</real>", "<real>5.</real>", "<real>+1E+2</real>",
        "<real>7</real>", "<real>1e400</real>", "<real>-1e400</real>", "<real>1e-400</real>", "<real>4e-320</real>",
        "<real>1.7976931348623157e308</real>", "<real>0.1</real>", "<real>NaN</real>", "<real>-nan</real>",
        "<real>inf</real>", "<real>-Infinity</real>", "<real>iNF</real>", "<real>.</real>", "<real>e5</real>",
        "<real>1e</real>", "<real>nan(1)</real>", "<real>infinit</real>", "<real>0x1p3</real>", "<real></real>",
        "<real>1.5.5</real>",
        // Dates: plistlib takes at least a day, reads no space, and stops at the Z.
        "<date>2020-01-02T03:04:05Z</date>", "<date>2020-01-02Z</date>", "<date>2020-01-02T03Z</date>",
        "<date>2020-01-02T03:04Z</date>", "<date>2020-01-02T03:04:05Zjunk</date>", "<date>0001-01-01T00:00:00Z</date>",
        "<date>9999-12-31T23:59:59Z</date>", "<date>1900-02-28T12:00:00Z</date>", "<date>2000-02-29T00:00:00Z</date>",
        "<date>1900-02-29T00:00:00Z</date>", "<date>2020-13-01T00:00:00Z</date>", "<date>2020-01-32T00:00:00Z</date>",
        "<date>2020-01-01T24:00:00Z</date>", "<date>2020-01-01T00:60:00Z</date>", "<date>2020-01-01T00:00:60Z</date>",
        "<date>0000-01-01T00:00:00Z</date>", "<date>2020Z</date>", "<date>2020-01Z</date>",
        "<date>2020-01-02T03:04:05</date>", "<date> 2020-01-02T03:04:05Z</date>", "<date>2020-01-02T3:04:05Z</date>",
        "<date>2020-01-02TZ</date>",
        // Data: spaces anywhere, padding at the end.
        "<data>AAEC/w==</data>", "<data>\n\tAAEC\n\t/w==\n</data>", "<data></data>", "<data>AA==</data>",
        "<data>AAA=</data>", "<data>AAAA</data>", "<data>A</data>", "<data>AAA</data>", "<data>A===</data>",
        "<data>+/+/</data>",
        // Strings and the rest.
        "<string>caf\u00E9 \U0001F600</string>", "<string></string>", "<string/>", "<true/>", "<false/>",
        "<true></true>", "<array/>", "<dict/>", "<dict><key/><string>k</string></dict>",
    };
    std::vector<std::vector<uint8_t>> texts;
    for (const std::string& body : alike) texts.push_back(bytesOfText(inWrapper("<array>" + body + "</array>")));
    const std::vector<std::string> plistlib = plisttest::plistlibReads(texts);
    ASSERT_EQ(plistlib.size(), texts.size());
    for (size_t i = 0; i < alike.size(); ++i) {
        SCOPED_TRACE(alike[i]);
        const std::string text(texts[i].begin(), texts[i].end());
        const Read r = read(text);
        EXPECT_EQ(r.list.isNone() ? "refused\n" : canonicalForm(r.list), plistlib[i]) << r.refusal;
    }
    // plistlib reads these and we do not: "_" between digits, text that is no base64 or follows
    // its padding, text in elements that hold none or between values, the same key twice
    // (plistlib keeps the last value, we the first, as for binary lists).
    const struct {
        std::string body;
        bool read;
    } apart[] = {
        {"<integer>1_000</integer>", false}, {"<real>1_0.5</real>", false}, {"<data>AA!!AA==</data>", false},
        {"<data>AA==AAAA</data>", false},    {"<data>=AAAA</data>", false},  {"<true>x</true>", false},
        {"<array>x<true/></array>", false},  {"<dict><key>a</key><true/><key>a</key><false/></dict>", true},
    };
    std::vector<std::vector<uint8_t>> apartTexts;
    for (const auto& c : apart) apartTexts.push_back(bytesOfText(inWrapper("<array>" + c.body + "</array>")));
    const std::vector<std::string> plistlibApart = plisttest::plistlibReads(apartTexts);
    ASSERT_EQ(plistlibApart.size(), apartTexts.size());
    for (size_t i = 0; i < std::size(apart); ++i) {
        SCOPED_TRACE(apart[i].body);
        const Read r = read(std::string(apartTexts[i].begin(), apartTexts[i].end()));
        EXPECT_EQ(r.refusal, apart[i].read ? "" : "not a property list");
        EXPECT_NE(plistlibApart[i], "refused\n");
    }
}

TEST(XmlListReaderTest, EveryListTheGameShipsReadsAsPlistlibAndLibplistReadIt) {
    std::vector<plisttest::NamedBytes> lists;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(glintorResourceDir()))
        if (entry.path().extension() == ".plist") lists.push_back({entry.path().string(), bytesOf(entry.path().string())});
    ASSERT_GE(lists.size(), 9u);
    const std::vector<plisttest::NamedTree> read = plisttest::readAsPlistlibReads(lists);
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(lists[i].name);
        plisttest::expectLibplistReads(lists[i].bytes, read[i].list);
    }
}

// 256 levels below the top are read whatever markup sits between the tags, and one more is
// refused for its depth, as is a megabyte of levels left open.
TEST(XmlListReaderTest, NestingIsReadToTheDepthLimitAndRefusedPastIt) {
    for (const std::string between : {"", "\n\t", "<!-- </array> -->", "<?x </array>?>", "<![CDATA[ ]]>"}) {
        SCOPED_TRACE(between);
        const Read atTheLimit = read(nested(257, between));
        ASSERT_EQ(atTheLimit.refusal, "");
        const PropertyList* innermost = &atTheLimit.list;
        for (int level = 0; level < 256; ++level) innermost = &(*innermost)[(*innermost).size() - 1];
        EXPECT_TRUE(innermost->isArray());
        EXPECT_EQ(read(nested(258, between)).refusal, "nesting deeper than 256");
        const std::string open = "<plist>" + repeated("<array>" + between, (1 << 20) / (7 + between.size()));
        EXPECT_EQ(read(open).refusal, "nesting deeper than 256");
    }
}

// Every value and key counts, the top included; the wrapper does not.
TEST(XmlListReaderTest, ValuesAndKeysAreReadToTheValueLimitAndRefusedPastIt) {
    const struct {
        const char* name;
        std::string value;  // one value, or an entry: a key and its value
        size_t atTheLimit;  // how many the top container holds at 65,536 values
    } cases[] = {
        {"trues", "<true/>", 65535},
        {"strings", "<string>a</string>", 65535},
        {"entries", "<key>k</key><true/>", 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool entries = std::string(c.name) == "entries";
        const auto list = [&](size_t count) {
            return inWrapper(entries ? "<dict>" + repeated(c.value, count) + "</dict>"
                                     : "<array>" + repeated(c.value, count) + "</array>");
        };
        const Read atTheLimit = read(list(c.atTheLimit));
        EXPECT_EQ(atTheLimit.refusal, "");
        // The same key each time keeps one entry.
        EXPECT_EQ(atTheLimit.list.size(), entries ? 1u : c.atTheLimit);
        EXPECT_EQ(read(list(c.atTheLimit + 1)).refusal, "more than 65536 values");
    }
}

// What an attacker can write in a list, each refused for its reason before it costs more than
// the limits allow: expanded entities, files read from elsewhere, nesting, size, other encodings.
TEST(XmlListReaderTest, HostileListsAreRefusedForTheirReason) {
    const std::string laughs = "<!DOCTYPE plist [<!ENTITY a \"lol\">" + [] {
        std::string entities;
        for (int i = 1; i < 10; ++i)
            entities += "<!ENTITY " + std::string(1, char('a' + i)) + " \"" + repeated("&" + std::string(1, char('a' + i - 1)) + ";", 10) + "\">";
        return entities;
    }() + "]><plist><string>&j;</string></plist>";
    const std::string doctype = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    const auto utf16 = [](const std::string& text) {
        std::string wide = "\xFF\xFE";
        for (const char c : text) wide += {c, '\0'};
        return wide;
    };
    const struct {
        const char* name;
        std::string text;
        const char* refusal;
    } cases[] = {
        {"a billion laughs", laughs, "not a property list"},
        {"one internal entity", "<!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>&x;</string></plist>", "not a property list"},
        {"an external entity", "<!DOCTYPE plist [<!ENTITY x SYSTEM \"/etc/passwd\">]><plist><string>&x;</string></plist>",
         "not a property list"},
        {"an attribute default every element repeats",
         "<!DOCTYPE plist [<!ATTLIST true a CDATA \"" + std::string(1000, 'a') + "\">]><plist><true/></plist>",
         "not a property list"},
        {"an entity the DTD outside would declare", doctype + "<plist><string>&x;</string></plist>", "not a property list"},
        {"an entity never declared", "<plist><string>&x;</string></plist>", "not a property list"},
        {"257 levels", nested(258, ""), "nesting deeper than 256"},
        {"65,537 values", inWrapper("<array>" + repeated("<true/>", 65536) + "</array>"), "more than 65536 values"},
        {"text of 9 MB", inWrapper("<array/>" + std::string(9 << 20, ' ')), "more than 16 MB once read"},
        {"UTF-16 text", utf16(inWrapper("<true/>")), "XML text in UTF-16 or UTF-32, not UTF-8"},
        {"an element of no kind", inWrapper("<array><set/></array>"), "not a property list"},
        {"two top values", inWrapper("<true/><false/>"), "not a property list"},
        {"two top values without a wrapper", "<true/><false/>", "not a property list"},
        {"text between values", inWrapper("<array><true/>x<false/></array>"), "not a property list"},
        {"text around the top value", inWrapper("x<true/>"), "not a property list"},
        {"an element inside a string", inWrapper("<string>a<true/></string>"), "not a property list"},
        {"a wrapper inside a value", inWrapper("<array><plist/></array>"), "not a property list"},
        {"a wrapper inside the wrapper", inWrapper(inWrapper("<true/>")), "not a property list"},
        {"a wrapper holding nothing", "<plist></plist>", "not a property list"},
        {"a value without a key", inWrapper("<dict><true/></dict>"), "not a property list"},
        {"a key without a value", inWrapper("<dict><key>k</key></dict>"), "not a property list"},
        {"a key outside a dictionary", inWrapper("<array><key>k</key></array>"), "not a property list"},
        {"an encoding expat does not know", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><plist><true/></plist>",
         "not a property list"},
        {"text that is no UTF-8", inWrapper("<string>caf\xE9</string>"), "not a property list"},
        {"a NUL byte", inWrapper(std::string("<string>a\0b</string>", 20)), "not a property list"},
        {"character 0", inWrapper("<string>&#0;</string>"), "not a property list"},
        {"a list left open", "<plist><array><true/>", "not a property list"},
        {"no element", "<?xml version=\"1.0\"?><!-- nothing -->", "not a property list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text).refusal, c.refusal);
    }
}

#if GLINTOR_HEAP_HOOKS
// A text of 64 KB or more is counted before it is read, and the count stops where the read
// stops: what lies past that costs nothing, however much expat would keep of it (a record for
// each element left open). Each text, refused where its read stops, holds no more at its peak
// than the same text with a comment in place of what follows.
TEST(XmlListReaderTest, ACountedTextCostsNothingPastWhereItsReadStops) {
    const std::string tail = repeated("<a>", 330000);
    const struct {
        const char* name;
        std::string head;  // where the read stops, at its end or at the tail's first element
        const char* refusal;
    } cases[] = {
        {"an element of no list kind", "<plist><array>", "not a property list"},
        {"elements inside a string", "<plist><array><string>", "not a property list"},
        {"elements inside true", "<plist><array><true>", "not a property list"},
        {"a value without a key", "<plist><dict><true/>", "not a property list"},
        {"a value after the top value", "<plist><true/>", "not a property list"},
        {"text between values", "<plist><array>x", "not a property list"},
        {"a wrapper inside a value", "<plist><array><plist>", "not a property list"},
        {"past the depth", "<plist>" + repeated("<array>", 257) + "<true/>", "nesting deeper than 256"},
        {"past the values", "<plist><array>" + repeated("<true/>", 65536), "more than 65536 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hostile = c.head + tail;
        const std::string quiet = c.head + "<a><!--" + std::string(tail.size() - 10, '-').replace(0, 1, " ") + "-->";
        ASSERT_EQ(quiet.size(), hostile.size());
        Read hostileRead, quietRead;
        const uint64_t hostilePeak = plisttest::heapPeakOf([&] { hostileRead = read(hostile); });
        const uint64_t quietPeak = plisttest::heapPeakOf([&] { quietRead = read(quiet); });
        EXPECT_EQ(hostileRead.refusal, c.refusal);
        EXPECT_EQ(quietRead.refusal, c.refusal);
        EXPECT_LE(hostilePeak, quietPeak + 64 * 1024);
    }
}
#endif
