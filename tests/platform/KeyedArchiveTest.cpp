// Keyed archives: what encodeWithCoder writes, initWithCoder reads back, and how
// decoding treats data it did not expect.

// STD
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "platform/KeyedArchive.h"
#include "tests/support/HandWrittenBinaryList.h"

using platform::KeyedArchiver;
using platform::KeyedCoding;
using platform::KeyedUnarchiver;
using platform::PropertyList;

namespace {

// A small coded class: a name and a list of children of its own class.
struct Folder : KeyedCoding {
    // The defaults let decoded() start from an empty Folder and fill it field by field.
    explicit Folder(std::string name = "", std::vector<Folder> children = {})
        : name(std::move(name)), children(std::move(children)) {}
    std::string name;
    std::vector<Folder> children;

    const char* className() const override { return "Folder"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeString(name, "name");
        // encodeObjects takes base-class pointers, so each child is collected by address; the
        // pointers point into children, which lives through the call.
        std::vector<const KeyedCoding*> objects;
        for (const Folder& child : children) objects.push_back(&child);
        coder.encodeObjects(objects, "children");
    }
    // Rebuilds a Folder recursively; a child archived under any other class name is skipped
    // instead of failing the whole decode.
    static Folder decoded(const KeyedUnarchiver& coder) {
        Folder folder;
        folder.name = coder.decodeStringForKey("name");
        for (const KeyedUnarchiver& child : coder.decodersForObjects("children"))
            if (child.archivedClassName() == "Folder") folder.children.push_back(decoded(child));
        return folder;
    }
};

// A coded class whose fields the test chooses, to write what another program might.
struct Fields : KeyedCoding {
    // Starts as an empty dictionary; each key a test sets becomes one encoded field.
    PropertyList values = PropertyList::newDictionary();
    const char* className() const override { return "Fields"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        // encodeValue writes each PropertyList as it stands, whatever its kind, so a test can
        // store, say, a boolean under a key it later reads as an int.
        for (const std::string& key : values.keys()) coder.encodeValue(values[key], key);
    }
};

// Encodes a dictionary's values through the typed encoders, dictionaries as objects of
// this class, so a kept archiver rewrites each kind of entry in place.
struct Rewritten : KeyedCoding {
    explicit Rewritten(const PropertyList& values) : values(values) {}
    // Holds a reference, so the dictionary must outlive the object; each object here lives only
    // across one encodeObject call.
    const PropertyList& values;
    const char* className() const override { return "Rewritten"; }
    void encodeWithCoder(KeyedArchiver& coder) const override { encodeEach(coder, values); }
    // Each kind goes through its own typed encoder, and any other kind falls to encodeValue. A
    // nested dictionary becomes a nested Rewritten object, so objects are rewritten too.
    static void encodeEach(KeyedArchiver& coder, const PropertyList& values) {
        for (const std::string& key : values.keys()) {
            const PropertyList& value = values[key];
            switch (value.kind()) {
            case PropertyList::Kind::Data: coder.encodeBytes(value.asData().data(), value.asData().size(), key); break;
            case PropertyList::Kind::String: coder.encodeString(value.asString(), key); break;
            case PropertyList::Kind::Integer: coder.encodeInt64(value.asInteger(), key); break;
            case PropertyList::Kind::Real: coder.encodeDouble(value.asReal(), key); break;
            case PropertyList::Kind::Boolean: coder.encodeBool(value.asBool(), key); break;
            case PropertyList::Kind::Dictionary: {
                // The object is local to this case and lives while encodeObject runs.
                const Rewritten object(value);
                coder.encodeObject(&object, key);
                break;
            }
            default: coder.encodeValue(value, key); break;
            }
        }
    }
};

// Builds a dictionary by calling set for each pair in the order given.
PropertyList dictionary(std::initializer_list<std::pair<const char*, PropertyList>> entries) {
    PropertyList list = PropertyList::newDictionary();
    for (const auto& [key, value] : entries) list.set(key, value);
    return list;
}

// Archives fields under "root" and reads it back. It returns nullopt when the data cannot be read
// or root is not archived as Fields.
std::optional<KeyedUnarchiver> archivedFields(const Fields& fields) {
    KeyedArchiver archiver;
    archiver.encodeObject(&fields, "root");
    std::vector<uint8_t> data = archiver.encodedData();
    std::optional<KeyedUnarchiver> top = KeyedUnarchiver::forReadingWithData(data);
    return top ? top->decoderForObject("root", "Fields") : std::nullopt;
}

}  // namespace

TEST(KeyedArchiveTest, ScalarsBytesAndObjectsRoundTrip) {
    Folder root("root", {Folder("a"), Folder("b", {Folder("b1")})});
    KeyedArchiver archiver;
    const uint8_t bytes[] = {1, 2, 3, 0, 255};
    // The bytes include 0 and 255, so both ends of the byte range must survive.
    archiver.encodeBytes(bytes, sizeof bytes, "bytes");
    // 1800.5 is exact in a float, so the read is compared for exact equality.
    archiver.encodeFloat(1800.5f, "float");
    archiver.encodeInt(-7, "int");
    archiver.encodeBool(true, "bool");
    archiver.encodeObject(&root, "tree");
    std::vector<uint8_t> data = archiver.encodedData();

    std::optional<KeyedUnarchiver> top = KeyedUnarchiver::forReadingWithData(data);
    ASSERT_TRUE(top);
    std::span<const uint8_t> decoded = top->decodeBytesForKey("bytes");
    EXPECT_EQ(std::vector<uint8_t>(decoded.begin(), decoded.end()), std::vector<uint8_t>(bytes, bytes + 5));
    EXPECT_EQ(top->decodeFloatForKey("float"), 1800.5f);
    EXPECT_EQ(top->decodeIntForKey("int"), -7);
    EXPECT_TRUE(top->decodeBoolForKey("bool"));
    // The class name asked for must match the archived one, as the class test below checks.
    std::optional<KeyedUnarchiver> tree = top->decoderForObject("tree", "Folder");
    ASSERT_TRUE(tree);
    Folder back = Folder::decoded(*tree);
    EXPECT_EQ(back.name, "root");
    ASSERT_EQ(back.children.size(), 2u);
    // children[1] is "b", whose only child "b1" shows the tree decoded two levels deep.
    EXPECT_EQ(back.children[1].children.at(0).name, "b1");
}

TEST(KeyedArchiveTest, AKeyOfTheWrongKindReadsAsAbsent) {
    Fields fields;
    fields.values.set("text", PropertyList::ofString("12"));
    fields.values.set("bytes", PropertyList::ofData({1, 2}));
    fields.values.set("flag", PropertyList::ofBoolean(true));
    fields.values.set("real", PropertyList::ofReal(-3.9));
    fields.values.set("huge", PropertyList::ofInteger(int64_t{1} << 40));
    std::optional<KeyedUnarchiver> coder = archivedFields(fields);
    ASSERT_TRUE(coder);

    // Strings are not numbers here, bytes are not anything else, booleans are not numbers.
    EXPECT_EQ(coder->decodeIntForKey("text"), 0);
    // The string "12" is not parsed: a float read of it is 0.
    EXPECT_EQ(coder->decodeFloatForKey("text"), 0.0f);
    EXPECT_TRUE(coder->decodeBytesForKey("text").empty());
    EXPECT_EQ(coder->decodeIntForKey("bytes"), 0);
    EXPECT_EQ(coder->decodeStringForKey("bytes"), "");
    EXPECT_EQ(coder->decodeIntForKey("flag"), 0);
    EXPECT_FALSE(coder->decodeBoolForKey("real"));
    // Data under a key is not an object, so no decoder is given for it.
    EXPECT_FALSE(coder->decoderForObject("bytes", "Fields"));
    // Numbers convert between integer and real; a 32-bit read of a wider value is absent.
    EXPECT_EQ(coder->decodeIntForKey("real"), -3);
    // 2^40 = 1099511627776 is above the largest 32-bit int, so the 32-bit read gives 0 while the
    // 64-bit read keeps the value.
    EXPECT_EQ(coder->decodeIntForKey("huge"), 0);
    EXPECT_EQ(coder->decodeInt64ForKey("huge"), int64_t{1} << 40);
    // A missing key and a key of the wrong kind read alike, as 0.
    EXPECT_FALSE(coder->containsValueForKey("missing"));
    EXPECT_EQ(coder->decodeIntForKey("missing"), 0);
}

TEST(KeyedArchiveTest, AnObjectIsOnlyDecodedAsTheClassItWasArchivedFrom) {
    Fields fields;
    KeyedArchiver archiver;
    archiver.encodeObject(&fields, "root");
    std::vector<uint8_t> data = archiver.encodedData();
    std::optional<KeyedUnarchiver> top = KeyedUnarchiver::forReadingWithData(data);
    ASSERT_TRUE(top);
    // Only the archived class name and the right key give a decoder; either one wrong gives
    // nullopt.
    EXPECT_TRUE(top->decoderForObject("root", "Fields"));
    EXPECT_FALSE(top->decoderForObject("root", "Folder"));
    EXPECT_FALSE(top->decoderForObject("other", "Fields"));
}

TEST(KeyedArchiveTest, DataThatIsNotOurArchiveIsRefusedWithALogLine) {
    // This dictionary has $top but no $archiver: a valid property list that is not an archive.
    PropertyList plainList = PropertyList::newDictionary();
    plainList.set("$top", PropertyList::newDictionary());
    PropertyList wrongTop = PropertyList::newDictionary();
    // The right archiver name, but $top holds a string.
    wrongTop.set("$archiver", PropertyList::ofString("GlintorKeyedArchive"));
    wrongTop.set("$top", PropertyList::ofString("not a dictionary"));
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    // The garbage starts like a binary property list but cannot be read as one.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xFF, 0x00, 0x13}},
        {"list without archiver", plainList.toBinary()},
        {"top not a dictionary", wrongTop.toBinary()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        // Each refusal logs a line containing the name passed in, so the log names the data
        // refused.
        EXPECT_FALSE(KeyedUnarchiver::forReadingWithData(c.data, c.name));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.name), std::string::npos);
    }
}

// An archive costs one line: the refusal, or, for one taken, the line of a key repeated. The
// form that answers why says nothing and hands that line to its caller.
TEST(KeyedArchiveTest, ARepeatedKeyIsSaidOnlyOfAnArchiveTaken) {
    using plisttest::asciiObject;
    const std::vector<uint8_t> top = asciiObject("$top");
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        std::string refusal;  ///< empty: taken
        std::string line;
    };
    // The first case repeats $top in an archive that is otherwise taken; the second repeats a key
    // in a dictionary without $archiver, so it is refused.
    const Case cases[] = {
        {"an archive of its top twice",
         plisttest::binaryList({{0xD3, 0x01, 0x02, 0x02, 0x03, 0x04, 0x04}, asciiObject("$archiver"), top,
                                asciiObject("GlintorKeyedArchive"), {0xD0}}),
         "", "KeyedUnarchiver: in 'Repeated.plist', the key '$top' is repeated in its dictionary, the last value kept"},
        {"no archive, of a key twice", plisttest::binaryList({{0xD2, 0x01, 0x01, 0x02, 0x02}, top, {0xD0}}),
         "not a keyed archive", "KeyedUnarchiver: cannot read 'Repeated.plist' (not a keyed archive)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyList::ReadReport report;
        testing::internal::CaptureStderr();
        // The form taking a ReadReport prints nothing; its refusal reason goes to report.refusal,
        // which stays empty when the archive is taken.
        EXPECT_EQ(KeyedUnarchiver::forReadingWithData(c.data, "Repeated.plist", report).has_value(), c.refusal.empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(report.refusal, c.refusal);

        testing::internal::CaptureStderr();
        // Without a report, the same data prints exactly one line: the repeated-key note when
        // taken, the refusal when not.
        EXPECT_EQ(KeyedUnarchiver::forReadingWithData(c.data, "Repeated.plist").has_value(), c.refusal.empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line + "\n");
    }
}

TEST(KeyedArchiveTest, AKeptArchiverWritesEachArchiveAsAFreshOneWould) {
    using Pass = std::function<void(KeyedArchiver&)>;
    // Wraps a dictionary in a pass that encodes its entries at the top level through encodeEach.
    // The lambda owns its own list, so the pass can run after this call returns.
    const auto values = [](PropertyList list) {
        return Pass([list = std::move(list)](KeyedArchiver& coder) { Rewritten::encodeEach(coder, list); });
    };
    // 300 bytes against 3 makes the second pass shrink data the first wrote.
    const PropertyList longBytes = PropertyList::ofData(std::vector<uint8_t>(300, 7));
    const PropertyList shortBytes = PropertyList::ofData({1, 2, 3});
    const PropertyList one = PropertyList::ofInteger(1), two = PropertyList::ofInteger(2);
    struct Case {
        const char* name;
        std::vector<Pass> passes;
    };
    // Each case's passes run in order on one kept archiver; later passes repeat, shorten, drop,
    // reorder or replace what earlier ones wrote.
    const Case cases[] = {
        {"the same again", {values(dictionary({{"map", shortBytes}, {"root", dictionary({{"x", one}})}})),
                            values(dictionary({{"map", shortBytes}, {"root", dictionary({{"x", one}})}}))}},
        {"shorter bytes", {values(dictionary({{"map", longBytes}})), values(dictionary({{"map", shortBytes}}))}},
        {"a shorter string", {values(dictionary({{"s", PropertyList::ofString(std::string(100, 'a'))}})),
                              values(dictionary({{"s", PropertyList::ofString("b")}}))}},
        {"a key left out", {values(dictionary({{"a", one}, {"b", two}, {"c", one}})),
                            values(dictionary({{"a", one}, {"c", one}}))}},
        {"the last key left out", {values(dictionary({{"a", one}, {"b", two}})), values(dictionary({{"a", one}}))}},
        {"keys reordered", {values(dictionary({{"a", one}, {"b", two}})), values(dictionary({{"b", two}, {"a", one}}))}},
        {"an object's field left out", {values(dictionary({{"root", dictionary({{"x", one}, {"y", two}})}})),
                                        values(dictionary({{"root", dictionary({{"x", one}})}}))}},
        {"an object, a number, an object", {values(dictionary({{"root", dictionary({{"x", one}})}})),
                                            values(dictionary({{"root", two}})),
                                            values(dictionary({{"root", dictionary({{"x", one}})}}))}},
        {"a key set twice", {values(dictionary({{"a", one}, {"b", two}})), [](KeyedArchiver& coder) {
                                 coder.encodeInt(1, "a");
                                 coder.encodeInt(2, "b");
                                 // "a" is set twice; whatever the kept archiver does with the
                                 // repeat must match a fresh one given the same three calls.
                                 coder.encodeInt(3, "a");
                             }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedArchiver kept;
        std::vector<uint8_t> bytes;
        for (const Pass& pass : c.passes) {
            // restart runs before every pass, the first included, so the kept archiver is reused
            // only through restart.
            kept.restart();
            pass(kept);
            // This form fills bytes in place and reports success; its contents must equal what a
            // fresh archiver writes for the same pass.
            ASSERT_TRUE(kept.encodedData(bytes));
            // The fresh archiver gets the same pass, so any state the kept one carried over shows
            // as a byte difference.
            KeyedArchiver fresh;
            pass(fresh);
            EXPECT_EQ(bytes, fresh.encodedData());
        }
    }
}
