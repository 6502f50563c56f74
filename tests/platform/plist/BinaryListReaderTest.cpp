// Binary lists real writers made read as those writers' own readers read them: Python's
// plistlib (its lists of every kind), libplist (the same, built through its API), and the files
// the game's earlier releases wrote, which a player upgrading keeps. Each list read then writes
// back through our writer and reads the same again in ours, plistlib and libplist.

// STD
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "game/board/GameStatus.h"
#include "game/services/GameSaveFile.h"
#include "platform/KeyedArchive.h"
#include "platform/PropertyList.h"
#include "tests/platform/plist/EveryReader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/Paths.h"

using platform::PropertyList;
using plisttest::NamedBytes;
using plisttest::NamedTree;

namespace {

// libplist's trees, built as a writer of its own would.
plist_t arrayOf(std::initializer_list<plist_t> items) {
    // libplist's append hands each item to the array, so the array comes to own every node it is
    // given.
    plist_t array = plist_new_array();
    for (plist_t item : items) plist_array_append_item(array, item);
    return array;
}
plist_t dictionaryOf(std::initializer_list<std::pair<const char*, plist_t>> entries) {
    plist_t dictionary = plist_new_dict();
    for (const auto& [key, value] : entries) plist_dict_set_item(dictionary, key, value);
    return dictionary;
}
plist_t dataOf(const std::vector<uint8_t>& bytes) {
    // The size is passed apart from the pointer, so an empty vector and 0x00 bytes both come
    // through as they are.
    return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

/// Lists of every kind libplist writes, by name.
std::vector<std::pair<std::string, plisttest::LibplistTree>> listsLibplistBuilds() {
    std::vector<std::pair<std::string, plisttest::LibplistTree>> lists;
    // Each tree is wrapped in LibplistTree as it is named. The order of adding is the order the
    // tests later pair by index.
    const auto add = [&](const char* name, plist_t tree) { lists.emplace_back(name, plisttest::LibplistTree(tree)); };
    add("every_kind", dictionaryOf({{"string", plist_new_string("text")},
                                    {"integer", plist_new_uint(42)},
                                    {"real", plist_new_real(0.1)},
                                    {"true", plist_new_bool(1)},
                                    {"false", plist_new_bool(0)},
                                    {"date", plist_new_date(611411696, 789012)},
                                    {"data", dataOf({0x00, 0x01, 0xFE, 0xFF})},
                                    {"array", arrayOf({plist_new_uint(1), plist_new_string("two"),
                                                       arrayOf({plist_new_real(3.0), arrayOf({plist_new_bool(0)})})})},
                                    {"dictionary", dictionaryOf({{"nested", dictionaryOf({{"deepest", plist_new_string("end")}})}})},
                                    {"uid", plist_new_uid(7)}}));
    // Every key and value here is non-ASCII, including astral code points that take surrogate
    // pairs in UTF-16. One case is an emoji key whose value is the empty string.
    add("unicode", dictionaryOf({{"caf\u00e9", plist_new_string("\u00fcberm\u00e4\u00dfig")},
                                 {"\u6e38\u620f", plist_new_string("\u661f\u661f \u2605")},
                                 {"astral", plist_new_string("\U0001F600 \U0001D11E \U00010348")},
                                 {"\U0001F3AE", plist_new_string("")}}));
    // libplist holds no sign: -1 is 2^64 - 1, and it writes every integer in eight bytes at
    // most, so 2^63 and above read back as negative in every reader.
    add("integers", arrayOf({plist_new_uint(0), plist_new_uint(14), plist_new_uint(15), plist_new_uint(255),
                             plist_new_uint(256), plist_new_uint(65536), plist_new_uint(uint64_t(1) << 32),
                             plist_new_uint(INT64_MAX), plist_new_uint(uint64_t(-1)), plist_new_uint(uint64_t(INT64_MIN)),
                             plist_new_uint(uint64_t(1) << 63)}));
    // Reals a float holds exactly are written in four bytes.
    add("reals", arrayOf({plist_new_real(0.0), plist_new_real(-0.0), plist_new_real(0.5), plist_new_real(0.1),
                          plist_new_real(1e308), plist_new_real(5e-324), plist_new_real(INFINITY), plist_new_real(-INFINITY),
                          plist_new_real(NAN), plist_new_real(1.5)}));
    // The dates cover zero, the 1970 epoch (978307200 seconds before the 2001 reference date),
    // both INT32 extremes, and a half-second fraction.
    add("dates", arrayOf({plist_new_date(0, 0), plist_new_date(-978307200, 0), plist_new_date(INT32_MAX, 999999),
                          plist_new_date(INT32_MIN, 0), plist_new_date(100, 500000)}));
    // The lengths are 0, 1, 256 (a count past one byte) and 70000 (a count past two bytes).
    add("data", arrayOf({dataOf({}), dataOf({0x07}), dataOf(std::vector<uint8_t>(256, 0xAB)),
                         dataOf(std::vector<uint8_t>(70000, 0x07))}));
    add("empty_containers", dictionaryOf({{"array", plist_new_array()}, {"dictionary", plist_new_dict()},
                                          {"string", plist_new_string("")}, {"data", dataOf({})}}));
    // This case and the next have a top object that is not a dictionary.
    add("empty_array", plist_new_array());
    add("top_string", plist_new_string("a list of one string"));
    // Equal values repeat, which a writer may store once and refer to from each place; the reader
    // must still give every slot its own value.
    add("shared_values", arrayOf({plist_new_string("same"), plist_new_string("same"), plist_new_uint(7), plist_new_uint(7),
                                  dictionaryOf({{"same", plist_new_string("same")}}), plist_new_real(2.5), plist_new_real(2.5)}));
    // These UIDs cover 0, the one-byte limit 255, 256 in two bytes, and UINT32_MAX in four.
    add("uids", arrayOf({plist_new_uid(0), plist_new_uid(255), plist_new_uid(256), plist_new_uid(UINT32_MAX)}));
    // A count of 300 is past 14, so the array's count follows its marker as an integer of two
    // bytes.
    plist_t many = plist_new_array();
    for (uint64_t i = 0; i < 300; ++i) plist_array_append_item(many, plist_new_uint(i));
    std::string accents;
    // There are 70000 non-ASCII characters, written as UTF-16, so the count needs more than two
    // bytes.
    for (int i = 0; i < 70000; ++i) accents += "\u00e9";
    add("long_counts", dictionaryOf({{"text", plist_new_string(std::string(300, 'x').c_str())},
                                     {"utf16", plist_new_string(accents.c_str())},
                                     {"array", many}}));
    return lists;
}

/// The files the game wrote before it read and wrote lists itself, made by its libplist writer
/// during a played game: a player's files, which must survive the upgrade.
std::string writtenBeforeUpgrade(const std::string& name) {
    // Test data sits beside the resource directory, under the repository's tests folder.
    return (std::filesystem::path(glintorResourceDir()).parent_path() / "tests/platform/plist/written-by-the-last-release" / name)
        .string();
}

}  // namespace

TEST(BinaryListReaderTest, ListsPlistlibWritesReadAsPlistlibReadsThem) {
    std::vector<NamedBytes> written;
    for (auto& [name, bytes] : plisttest::listsPlistlibWrites()) written.push_back({name, std::move(bytes)});
    // This guards against an empty or short set from plistlib passing with nothing checked.
    ASSERT_GE(written.size(), 15u);
    // Each list, once read, is written back through our writer and must read the same again in
    // ours, plistlib and libplist.
    plisttest::expectEveryReaderReadsWhatWeWrite(plisttest::readAsPlistlibReads(written));
}

TEST(BinaryListReaderTest, ListsLibplistWritesReadAsLibplistAndPlistlibReadThem) {
    std::vector<NamedBytes> written;
    // written keeps the build order, so read[i] and written[i] below are the same list.
    for (const auto& [name, tree] : listsLibplistBuilds()) written.push_back({name, plisttest::libplistWrite(tree.get())});
    const std::vector<NamedTree> read = plisttest::readAsPlistlibReads(written);
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(read[i].name);
        // libplist's own reading of the bytes it wrote must match the tree plistlib read.
        plisttest::expectLibplistReads(written[i].bytes, read[i].list);
    }
    plisttest::expectEveryReaderReadsWhatWeWrite(read);
}

TEST(BinaryListReaderTest, FilesTheGameWroteBeforeReadAsPlistlibReadsThem) {
    std::vector<NamedBytes> files;
    // The order sets read[0] and read[1] below; the saved game is checked here only through the
    // round trip.
    for (const char* name : {"UserDefaults.plist", "Leaderboards.plist", "SavedGame-0-10-5.plist"})
        files.push_back({name, bytesOf(writtenBeforeUpgrade(name))});
    const std::vector<NamedTree> read = plisttest::readAsPlistlibReads(files);

    const PropertyList& settings = read[0].list;
    EXPECT_EQ(settings.keys(), (std::vector<std::string>{"NexTime", "TrackingAuthorizationStatus", "isUserEU", "isPersonalizedAd"}));
    // The real must come back bit for bit as the old writer stored it.
    EXPECT_EQ(settings["NexTime"], PropertyList::ofReal(818908068.4729218));
    EXPECT_EQ(settings["TrackingAuthorizationStatus"], PropertyList::ofInteger(2));
    // These flags were stored as integers, not booleans, and must read as integers.
    EXPECT_EQ(settings["isUserEU"], PropertyList::ofInteger(0));
    EXPECT_EQ(settings["isPersonalizedAd"], PropertyList::ofInteger(0));
    const PropertyList& leaderboards = read[1].list;
    EXPECT_EQ(leaderboards.keys(), (std::vector<std::string>{"Scores", "SignedIn"}));
    // An empty dictionary must stay a dictionary, not be dropped or turned into none.
    EXPECT_EQ(leaderboards["Scores"], PropertyList::newDictionary());
    EXPECT_EQ(leaderboards["SignedIn"], PropertyList::ofBoolean(true));

    plisttest::expectEveryReaderReadsWhatWeWrite(read);
}

TEST(BinaryListReaderTest, TheGameSavedBeforeResumesAsItWasSaved) {
    const std::vector<uint8_t> bytes = bytesOf(writtenBeforeUpgrade("SavedGame-0-10-5.plist"));
    // The top archive comes from the raw file bytes, and the GameStatus object is found under
    // kBaseName.
    const std::optional<platform::KeyedUnarchiver> top = platform::KeyedUnarchiver::forReadingWithData(bytes, "save");
    ASSERT_TRUE(top);
    const std::optional<platform::KeyedUnarchiver> fields = top->decoderForObject(GameSaveFile::kBaseName, "GameStatus");
    ASSERT_TRUE(fields);
    // An empty string means problemWith found nothing wrong with the fields.
    EXPECT_EQ(GameSaveFile::problemWith(*fields, 10), "");
    const Ref<GameStatus> status = vxNew<GameStatus>([&](GameStatus& s) { return s.initWithCoder(*fields); });
    // status is checked before use, because building through initWithCoder can fail.
    ASSERT_TRUE(status);

    EXPECT_EQ(status->level(), 1);
    EXPECT_EQ(status->score(), 12855);
    EXPECT_EQ(status->highestScore(), 12855);
    EXPECT_TRUE(status->isResume());
    EXPECT_EQ(status->time(), 1800.0f);
    const int32_t palette[] = {6, 8, 9, 4, 7, 0, 0, 0, 0};
    // The loop indexes palette by slot, so it holds only while kPaletteCapacity is nine or less.
    for (int slot = 0; slot < GameStatus::kPaletteCapacity; ++slot) EXPECT_EQ(status->color(slot), palette[slot]) << slot;
    // The board as plistlib reads it: the first ten of its hundred cells, and the last ten.
    const std::vector<uint8_t> map(status->starList(), status->starList() + 100);
    EXPECT_EQ(std::vector<uint8_t>(map.begin(), map.begin() + 10), (std::vector<uint8_t>{8, 8, 9, 8, 4, 8, 4, 9, 6, 9}));
    EXPECT_EQ(std::vector<uint8_t>(map.end() - 10, map.end()), (std::vector<uint8_t>{8, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The board in status must be the archived data byte for byte.
    EXPECT_EQ(map, fields->decodeValueForKey(GameStatus::kSavedMapKey).asData());
}

TEST(BinaryListReaderTest, AUidReadsAsTheNumberItIsWithNoSign) {
    struct Case {
        std::vector<uint8_t> uid;
        // A null number marks a UID that must be refused.
        const char* number;  // none: refused
    };
    // A UID marker 0x8n is followed by n + 1 big-endian bytes: 0x81 FF FF is two bytes, 65535.
    // 0x88 00 then eight FF bytes is nine bytes, but its leading zero keeps it within 64 bits.
    const Case cases[] = {
        {{0x80, 0x05}, "5"},
        {{0x81, 0xFF, 0xFF}, "65535"},
        {{0x87, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "9223372036854775807"},
        {{0x87, 0x80, 0, 0, 0, 0, 0, 0, 0}, "9223372036854775808"},
        {{0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
        {{0x88, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
        // Past 64 bits, which no integer of ours holds.
        {{0x88, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
        {{0x8F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number ? c.number : "refused");
        // The list wraps the UID in a top array of one (0xA1) whose only reference is object 1.
        const std::vector<uint8_t> bytes = plisttest::binaryList({{0xA1, 0x01}, c.uid});
        PropertyList::ReadReport report;
        const PropertyList list = PropertyList::fromMemory(bytes.data(), bytes.size(), "uid", report);
        if (!c.number) {
            // Both oversized UIDs must fail with the same refusal; their list is not looked at.
            EXPECT_EQ(report.refusal, "a malformed binary list");
            continue;
        }
        EXPECT_EQ(list[0].kind(), PropertyList::Kind::Integer);
        // The UID reads as an Integer whose text is the unsigned decimal, so values of 2^63 and
        // above show no minus sign.
        EXPECT_EQ(list[0].asString(), c.number);
    }
}
