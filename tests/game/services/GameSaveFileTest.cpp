// Saved games: one file per mode, board size and colour count in the documents
// directory; a damaged or foreign file reads as no save, a failed write keeps the old one.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

// Platform
#include "platform/Documents.h"
#include "platform/KeyedArchive.h"

// Glintor
#include "game/board/GameStatus.h"
#include "game/services/GameSaveFile.h"
#include "tests/support/KeptRefusedFile.h"
#include "tests/support/ReadOnlyDirectory.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/UnusableDataFile.h"

namespace {

using platform::PropertyList;

constexpr SaveSlot kClassic{0, 10, 5};
/// The Classic save, as its reader's tests see it.
const DataFile kClassicSave{"SavedGame-0-10-5.plist", "GameSaveFile", "SavedGame-0-10-5.refused.plist"};

class GameSaveFileTest : public ::testing::Test {
protected:
    // Points the documents directory at this test's temporary directory, so every save and load
    // below reads and writes only there.
    void SetUp() override { platform::setDocumentsDirectory(documents.path()); }
    // Clears the documents directory again, so no later test resolves saves into this fixture's
    // directory once it is gone.
    void TearDown() override { platform::setDocumentsDirectory(""); }

    /// A game dealt from a fixed seed, in play on level 3.
    static Ref<GameStatus> gameInPlay(const SaveSlot& slot) {
        // Reseeding before each deal makes two calls with the same slot lay out the same board and
        // palette, so the tests can compare a loaded game with a freshly dealt twin rather than
        // with the object that was saved.
        srandom(11);
        Ref<GameStatus> status = vxNew<GameStatus>();
        status->setBoardSize(slot.boardSize);
        status->setNumberOfColor(slot.numberOfColor);
        status->reset();
        status->generateBoardMapWithRandomColor(true);
        status->setLevel(3);
        status->setScore(4210);
        status->setHighestScore(9000);
        status->setTime(612.5f);
        status->setIsResume(true);
        return status;
    }

    // The full path of a slot's save: the base name and slot joined by the reader's own
    // filename(), plus ".plist", e.g. kClassic gives "SavedGame-0-10-5.plist" in the documents
    // directory.
    std::string savePath(const SaveSlot& slot) const {
        return documents.file(GameSaveFile::filename(GameSaveFile::kBaseName, slot) + ".plist");
    }

    TemporaryDirectory documents;
};

// Saves are written for four slots first and only then read back, so a save that landed in another
// slot's file would show up as a wrong board or wrong mode on load.
TEST_F(GameSaveFileTest, EachModeAndSizeRoundTripsThroughItsOwnFile) {
    const struct {
        SaveSlot slot;
        const char* file;
    } cases[] = {
        {{0, 10, 5}, "SavedGame-0-10-5.plist"},
        {{1, 10, 5}, "SavedGame-1-10-5.plist"},
        {{0, 12, 4}, "SavedGame-0-12-4.plist"},
        {{1, 15, 6}, "SavedGame-1-15-6.plist"},
    };
    for (const auto& c : cases) {
        const Ref<GameStatus> saved = gameInPlay(c.slot);
        ASSERT_TRUE(GameSaveFile::saveFile(*saved, GameSaveFile::kBaseName, c.slot)) << c.file;
        EXPECT_TRUE(std::filesystem::exists(documents.file(c.file))) << c.file;
    }
    // Written one after another, each file still holds its own game.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Ref<GameStatus> saved = gameInPlay(c.slot);
        const Ref<GameStatus> loaded = GameSaveFile::loadFile(GameSaveFile::kBaseName, c.slot);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->mode(), c.slot.mode);
        EXPECT_EQ(loaded->boardSize(), c.slot.boardSize);
        EXPECT_EQ(loaded->numberOfColor(), c.slot.numberOfColor);
        // A board of side n holds n × n cells, e.g. 100 for 10 and 225 for 15, and only that many
        // map bytes are compared.
        const size_t cells = size_t(c.slot.boardSize * c.slot.boardSize);
        EXPECT_EQ(std::vector<uint8_t>(loaded->starList(), loaded->starList() + cells),
                  std::vector<uint8_t>(saved->starList(), saved->starList() + cells));
        // Every palette slot up to the capacity is compared, including the slots beyond this
        // game's colour count.
        for (int slot = 0; slot < GameStatus::kPaletteCapacity; ++slot) EXPECT_EQ(loaded->color(slot), saved->color(slot));
        EXPECT_EQ(loaded->level(), 3);
        EXPECT_EQ(loaded->score(), 4210);
        EXPECT_EQ(loaded->highestScore(), 9000);
        EXPECT_EQ(loaded->time(), 612.5f);
        EXPECT_TRUE(loaded->isResume());
    }
}

// A GameSaveFile object kept open saves twice into one path: first with the widest scores, then
// with small ones, so the second file is shorter than the first.
TEST_F(GameSaveFileTest, AKeptFileWritesEachSaveAsAOneOffSaveWould) {
    // The largest scores take the widest integers: the second save is the shorter file.
    const Ref<GameStatus> large = gameInPlay(kClassic);
    large->setScore(GameSaveFile::kMaxScore);
    large->setHighestScore(GameSaveFile::kMaxScore - 1);
    const Ref<GameStatus> small = gameInPlay(kClassic);
    small->setScore(7);
    small->setHighestScore(7);
    small->setIsResume(false);
    GameSaveFile kept(GameSaveFile::kBaseName, kClassic);
    EXPECT_EQ(kept.path(), savePath(kClassic));

    ASSERT_TRUE(kept.save(*large));
    // The first file's size is taken before the second save, to show that the second file really
    // came out shorter.
    const uintmax_t longer = std::filesystem::file_size(savePath(kClassic));
    ASSERT_TRUE(kept.save(*small));

    std::ifstream file(savePath(kClassic), std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    platform::KeyedArchiver fresh;
    fresh.encodeObject(small.get(), GameSaveFile::kBaseName);
    // Byte equality with a one-off archive of the small game proves that the second save replaced
    // the whole file and left no tail of the longer first one.
    EXPECT_EQ(written, fresh.encodedData());
    EXPECT_LT(written.size(), longer);
    const Ref<GameStatus> loaded = GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->score(), 7);
    EXPECT_FALSE(loaded->isResume());
}

// A missing file is the ordinary first-launch case: it reads as no save and writes nothing to
// stderr.
TEST_F(GameSaveFileTest, NoFileIsNoSaveWithoutALogLine) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // dataFilePath gives the path without the ".plist" that savePath adds.
    EXPECT_EQ(GameSaveFile::dataFilePath(GameSaveFile::kBaseName, kClassic), documents.file("SavedGame-0-10-5"));
}

/// The archive of a Classic 10 × 10 save whose status fields are a well-formed set changed by edit.
std::vector<uint8_t> archiveWith(const std::function<void(PropertyList&)>& edit) {
    // Encodes each key of values in the order keys() returns, under the class name the reader
    // expects, so any field set or type can be written as if by the game.
    struct Fields : platform::KeyedCoding {
        PropertyList values;
        const char* className() const override { return "GameStatus"; }
        void encodeWithCoder(platform::KeyedArchiver& coder) const override {
            for (const std::string& key : values.keys()) coder.encodeValue(values[key], key);
        }
    } fields;
    // 36 bytes hold nine 4-byte palette slots; slots 0 to 4 get 1 to 5 in their low byte, so
    // color(4) loads as 5.
    std::vector<uint8_t> palette(36, 0);
    for (int slot = 0; slot < 5; ++slot) palette[size_t(slot) * 4] = uint8_t(slot + 1);
    // 100 map bytes fill the 10 × 10 Classic board, each cell holding colour 2.
    fields.values.set(GameStatus::kSavedMapKey, PropertyList::ofData(std::vector<uint8_t>(100, 2)));
    fields.values.set(GameStatus::kColorMapKey, PropertyList::ofData(palette));
    // 1800 is the largest time the reader takes; the damaged cases refuse 1801.
    fields.values.set(GameStatus::kTimeKey, PropertyList::ofReal(1800));
    fields.values.set(GameStatus::kCurrentLevelKey, PropertyList::ofInteger(1));
    fields.values.set(GameStatus::kCurrentScoreKey, PropertyList::ofInteger(1500));
    fields.values.set(GameStatus::kHighestScoreKey, PropertyList::ofInteger(2000));
    fields.values.set(GameStatus::kResumeKey, PropertyList::ofBoolean(true));
    edit(fields.values);
    platform::KeyedArchiver archiver;
    archiver.encodeObject(&fields, GameSaveFile::kBaseName);
    return archiver.encodedData();
}

/// The archive of archiveWith(edit), whose fields hold key twice, first then last: the writer
/// keeps apart two keys of one dictionary, so the second is written with its last letter the next
/// one ("Unknowo") and made key in the bytes.
std::vector<uint8_t> archiveRepeatingAKey(const std::function<void(PropertyList&)>& edit, const std::string& key = "Unknown",
                                          const PropertyList& first = PropertyList::ofString("x"),
                                          const PropertyList& last = PropertyList::ofString("y")) {
    // Incrementing the last letter gives a second key that differs only there, e.g. "Unknown"
    // becomes "Unknowo" and "CurrentLevel" becomes "CurrentLevem", so the archive is the same
    // length once it is patched back.
    std::string standIn = key;
    ++standIn.back();
    std::vector<uint8_t> archive = archiveWith([&](PropertyList& fields) {
        edit(fields);
        fields.set(key, first);
        fields.set(standIn, last);
    });
    const auto at = std::search(archive.begin(), archive.end(), standIn.begin(), standIn.end());
    EXPECT_NE(at, archive.end());
    if (at != archive.end()) at[std::ptrdiff_t(standIn.size() - 1)] = uint8_t(key.back());
    return archive;
}

/// An edit that sets key to value.
std::function<void(PropertyList&)> setting(const char* key, PropertyList value) {
    return [key, value](PropertyList& fields) { fields.set(key, value); };
}

// Writes colour into the given slot in little-endian order, e.g. slot 8 with 10 sets bytes 32 to
// 35 to 10, 0, 0, 0, and slot 0 with 2^24 + 1 sets bytes 0 to 3 to 1, 0, 0, 1; all other slots
// stay zero.
std::vector<uint8_t> paletteWithSlot(int slot, uint32_t colour) {
    std::vector<uint8_t> palette(36, 0);
    for (int byte = 0; byte < 4; ++byte) palette[size_t(slot * 4 + byte)] = uint8_t(colour >> (8 * byte));
    return palette;
}

TEST_F(GameSaveFileTest, AWellFormedArchiveOfAnotherWriterLoads) {
    // An extra key the reader does not know sits among well-formed fields.
    const std::vector<uint8_t> data = archiveWith([](PropertyList& fields) { fields.set("Unknown", PropertyList::ofString("x")); });
    std::ofstream(savePath(kClassic), std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    const Ref<GameStatus> loaded = GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic);
    ASSERT_NE(loaded, nullptr) << "unknown keys are left unread";
    EXPECT_EQ(loaded->score(), 1500);
    EXPECT_EQ(loaded->color(4), 5);
}

// A key repeated is no fault of a save: it loads, and its one line names the key, with a count
// the last value puts out of range, which is bounded.
TEST_F(GameSaveFileTest, ASaveThatRepeatsAKeyLoadsWithOneLineNamingItAndWhatWasBounded) {
    const struct {
        const char* name;
        std::vector<uint8_t> archive;
        int32_t level;
        std::string line;
    } cases[] = {
        {"a key unread", archiveRepeatingAKey([](PropertyList&) {}), 1,
         "the key 'Unknown' is repeated in its dictionary, the last value kept"},
        {"the level, last out of range",
         archiveRepeatingAKey([](PropertyList&) {}, GameStatus::kCurrentLevelKey, PropertyList::ofInteger(3),
                              PropertyList::ofInteger(int64_t(GameSaveFile::kMaxLevel) + 1)),
         GameSaveFile::kMaxLevel,
         "the key 'CurrentLevel' is repeated in its dictionary, the last value kept; CurrentLevel out of range, bounded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeBytes(savePath(kClassic), c.archive));
        testing::internal::CaptureStderr();
        const Ref<GameStatus> loaded = GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic);
        // The whole of stderr must be exactly one line: the reader's prefix, the quoted save path,
        // then what was found.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "GameSaveFile: in '" + savePath(kClassic) + "', " + c.line + "\n");
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->score(), 1500);
        EXPECT_EQ(loaded->level(), c.level);
    }
}

// Every case below, written alone into the Classic slot, must load as no save, log exactly one
// line and leave its bytes in the refused file named in kClassicSave.
TEST_F(GameSaveFileTest, DamagedFilesReadAsNoSaveWithOneLogLineAndAreKeptAside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<uint8_t> good = archiveWith([](PropertyList&) {});
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))},
        {"garbage", std::vector<uint8_t>(300, 0xA5)},
        {"too long", std::vector<uint8_t>(GameSaveFile::kMaxFileSize + 1, ' ')},
        {"map as a string", archiveWith(setting(GameStatus::kSavedMapKey, PropertyList::ofString("1111")))},
        {"map missing", archiveWith([](PropertyList& f) { f.remove(GameStatus::kSavedMapKey); })},
        {"map of 101 bytes", archiveWith(setting(GameStatus::kSavedMapKey, PropertyList::ofData(std::vector<uint8_t>(101, 1))))},
        {"map of 225 bytes", archiveWith(setting(GameStatus::kSavedMapKey, PropertyList::ofData(std::vector<uint8_t>(225, 1))))},
        {"map of 99 bytes", archiveWith(setting(GameStatus::kSavedMapKey, PropertyList::ofData(std::vector<uint8_t>(99, 1))))},
        {"map colour 10", archiveWith(setting(GameStatus::kSavedMapKey, PropertyList::ofData(std::vector<uint8_t>(100, 10))))},
        {"palette of 35 bytes", archiveWith(setting(GameStatus::kColorMapKey, PropertyList::ofData(std::vector<uint8_t>(35, 0))))},
        {"palette colour 10", archiveWith(setting(GameStatus::kColorMapKey, PropertyList::ofData(paletteWithSlot(8, 10))))},
        {"palette colour 2^24 + 1", archiveWith(setting(GameStatus::kColorMapKey, PropertyList::ofData(paletteWithSlot(0, (1u << 24) + 1))))},
        {"time NaN", archiveWith(setting(GameStatus::kTimeKey, PropertyList::ofReal(nan)))},
        {"time infinite", archiveWith(setting(GameStatus::kTimeKey, PropertyList::ofReal(INFINITY)))},
        {"time negative", archiveWith(setting(GameStatus::kTimeKey, PropertyList::ofReal(-1)))},
        {"time 1801", archiveWith(setting(GameStatus::kTimeKey, PropertyList::ofReal(1801)))},
        {"time as an integer", archiveWith(setting(GameStatus::kTimeKey, PropertyList::ofInteger(100)))},
        {"level as a real", archiveWith(setting(GameStatus::kCurrentLevelKey, PropertyList::ofReal(2)))},
        {"resume as an integer", archiveWith(setting(GameStatus::kResumeKey, PropertyList::ofInteger(1)))},
        {"resume missing", archiveWith([](PropertyList& f) { f.remove(GameStatus::kResumeKey); })},
        {"a plain property list", PropertyList::ofString("SavedGame").toBinary()},
        // Refused for another fault, a save is said in its refusal alone.
        {"map missing, a key repeated", archiveRepeatingAKey([](PropertyList& f) { f.remove(GameStatus::kSavedMapKey); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(savePath(kClassic), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        testing::internal::CaptureStderr();
        // Each case is loaded right after it is written, so a refusal cannot come from an earlier
        // case's file.
        EXPECT_EQ(GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic), nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The shared helper checks the log against the refused bytes, which must be kept under
        // kClassicSave's refused name in the documents directory.
        expectRefusedBytesKept(kClassicSave, documents.path(), log, c.bytes);
    }
}

TEST_F(GameSaveFileTest, ARefusedSaveIsKeptBesideTheNewGamesSave) {
    const Ref<GameStatus> fresh = gameInPlay(kClassic);
    // The first callback plays a launch in the given directory: the load is refused and a fresh
    // game is saved; the second callback holds when that fresh save loads back with the same level
    // and score.
    expectARefusedFileKeptBesideTheFreshOne(
        kClassicSave,
        [&](const std::string& directory) {
            platform::setDocumentsDirectory(directory);
            EXPECT_EQ(GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic), nullptr);
            GameSaveFile(GameSaveFile::kBaseName, kClassic).save(*fresh);
        },
        [&](const std::string&) {
            const Ref<GameStatus> loaded = GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic);
            return loaded && loaded->level() == fresh->level() && loaded->score() == fresh->score();
        });
}

// Whatever stands for a save, or whatever list a hostile disk puts in it, a new game starts
// with one line naming the save.
TEST_F(GameSaveFileTest, AHostileOrUnusableSaveCostsOneLine) {
    // Each call points the documents directory at the helper's directory and expects the load
    // there to give no save.
    const auto start = [](const std::string& directory) {
        platform::setDocumentsDirectory(directory);
        EXPECT_EQ(GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic), nullptr);
    };
    expectOneLineForEachHostileDataFile(kClassicSave, start);
    expectAFreshStartForEachUnusableDataFile(kClassicSave, start);
}

// Integers out of range are bounded, not refused: the game still loads with the other fields at
// archiveWith's values (level 1, score 1500, best 2000), and one line names the bounded key.
TEST_F(GameSaveFileTest, LevelAndScoresOutOfRangeAreBoundedWithOneLogLine) {
    constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
    const struct {
        const char* name;
        const char* key;
        int64_t saved;
        int32_t level, score, best;
    } cases[] = {
        {"level negative", GameStatus::kCurrentLevelKey, -1, 0, 1500, 2000},
        {"level INT32_MAX", GameStatus::kCurrentLevelKey, kInt32Max, GameSaveFile::kMaxLevel, 1500, 2000},
        {"score INT32_MAX - 1", GameStatus::kCurrentScoreKey, kInt32Max - 1, 1, GameSaveFile::kMaxScore, 2000},
        {"score 2^40", GameStatus::kCurrentScoreKey, int64_t(1) << 40, 1, GameSaveFile::kMaxScore, 2000},
        {"score INT64_MIN", GameStatus::kCurrentScoreKey, std::numeric_limits<int64_t>::min(), 1, 0, 2000},
        {"best INT32_MAX", GameStatus::kHighestScoreKey, kInt32Max, 1, 1500, GameSaveFile::kMaxScore},
        {"best negative", GameStatus::kHighestScoreKey, -5, 1, 1500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = archiveWith(setting(c.key, PropertyList::ofInteger(c.saved)));
        std::ofstream(savePath(kClassic), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        testing::internal::CaptureStderr();
        const Ref<GameStatus> loaded = GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->level(), c.level);
        EXPECT_EQ(loaded->score(), c.score);
        EXPECT_EQ(loaded->highestScore(), c.best);
        EXPECT_TRUE(loaded->isResume());
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The log line must name the key that was bounded.
        EXPECT_NE(log.find(c.key), std::string::npos) << log;
    }
}

TEST_F(GameSaveFileTest, AFailedWriteIsLoggedAndKeepsThePreviousFile) {
    const Ref<GameStatus> first = gameInPlay(kClassic);
    ASSERT_TRUE(GameSaveFile::saveFile(*first, GameSaveFile::kBaseName, kClassic));
    const Ref<GameStatus> later = gameInPlay(kClassic);
    later->setScore(9999);
    {
        // While the directory is read-only, the save cannot be written; once this scope ends the
        // directory is writable again for the load below.
        const ReadOnlyDirectory locked(documents.path());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(GameSaveFile::saveFile(*later, GameSaveFile::kBaseName, kClassic));
        // The failure is reported by the atomic writer, whose message begins "AtomicFile: cannot".
        EXPECT_NE(testing::internal::GetCapturedStderr().find("AtomicFile: cannot"), std::string::npos);
    }
    const Ref<GameStatus> loaded = GameSaveFile::loadFile(GameSaveFile::kBaseName, kClassic);
    ASSERT_NE(loaded, nullptr);
    // The first save's score is still on disk, so the failed write left the earlier file whole.
    EXPECT_EQ(loaded->score(), 4210);
}

}  // namespace
