// Game state and rule tables: scores, bonuses, targets, the deal replayed from a
// seeded random(), and keyed coding including damaged archives.

// STD
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "game/board/GameStatus.h"
#include "platform/KeyedArchive.h"

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::PropertyList;

namespace {

// A status with only its board size and colour count set; nothing is dealt.
Ref<GameStatus> statusFor(int boardSize, int colors) {
    Ref<GameStatus> status = vxNew<GameStatus>();
    status->setBoardSize(boardSize);
    status->setNumberOfColor(colors);
    return status;
}

// Reads palette slots 0 to numberOfColor() − 1 in order.
std::vector<int32_t> palette(const GameStatus& status) {
    std::vector<int32_t> colors;
    for (int slot = 0; slot < status.numberOfColor(); ++slot) colors.push_back(status.color(slot));
    return colors;
}

// The next `count` values of random() from `seed`; the generator is left reseeded
// to `seed`, so the code under test draws the same values.
std::vector<long> drawsFrom(unsigned seed, int count) {
    srandom(seed);
    // count must cover every draw the replay consumes, because replayDeal reads them with at().
    std::vector<long> draws(static_cast<size_t>(count));
    for (long& draw : draws) draw = random();
    srandom(seed);
    return draws;
}

// The deal as the rules state it, fed from recorded draws; answers how many it used.
size_t replayDeal(const std::vector<long>& draws, size_t next, int n, int k, int32_t colors[9], uint8_t map[225]) {
    // Palette phase: each draw gives random() % 9 + 1, for example 17 → 9. A candidate equal to
    // any of the k slots is rejected, including stale slots at i or beyond that still hold the
    // previous deal's colours, and a rejected candidate still uses up its draw.
    for (int i = 0; i < k;) {
        int32_t candidate = static_cast<int32_t>(draws.at(next++) % 9) + 1;
        if (std::find(colors, colors + k, candidate) == colors + k) colors[i++] = candidate;
    }
    // Map phase: exactly 225 draws, one for each cell of a 15 × 15 grid, whatever n is. For n <
    // 15, two (i, j) pairs can reach the same index, and the later one wins. With n = 10, (2, 1)
    // and (12, 0) both give 12, and (12, 0) is written later because i is the outer loop.
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) {
            // The colour slot is the draw modulo k.
            int32_t color = colors[draws.at(next++) % k];
            if (n * j + i < 225) map[n * j + i] = static_cast<uint8_t>(color);
        }
    // Returns the index of the first unused draw, so a second deal can continue from it.
    return next;
}

// An archive as another program might write it: the given fields under "SavedGame",
// as the class GameStatus.
struct ForgedStatus : platform::KeyedCoding {
    // Tests fill this with arbitrary keys and value kinds, and each key is written as it stands.
    PropertyList fields = PropertyList::newDictionary();
    // This class name is what makes decoderForObject("SavedGame", "GameStatus") accept the forged
    // object.
    const char* className() const override { return "GameStatus"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        for (const std::string& key : fields.keys()) coder.encodeValue(fields[key], key);
    }
};

// Encodes root under "SavedGame", reads it back and runs initWithCoder on it. An empty Ref
// therefore means either that the bytes or class did not read back or that init refused the
// fields; the damaged-archive test relies on the second case.
Ref<GameStatus> decoded(const platform::KeyedCoding& root) {
    KeyedArchiver archiver;
    archiver.encodeObject(&root, "SavedGame");
    std::vector<uint8_t> data = archiver.encodedData();
    std::optional<KeyedUnarchiver> top = KeyedUnarchiver::forReadingWithData(data);
    if (!top) return {};
    std::optional<KeyedUnarchiver> fields = top->decoderForObject("SavedGame", "GameStatus");
    if (!fields) return {};
    return vxNew<GameStatus>([&](GameStatus& status) { return status.initWithCoder(*fields); });
}

}  // namespace

// reset zeroes level and score and sets time to 1800, but keeps the highest score and the resume
// flag.
TEST(GameStatusTest, ANewStatusIsZeroAndResetStartsAGame) {
    Ref<GameStatus> status = vxNew<GameStatus>();
    EXPECT_FALSE(status->isResume());
    EXPECT_EQ(status->time(), 0.0f);
    EXPECT_EQ(status->targetScore(), 0);
    EXPECT_TRUE(std::all_of(status->starList(), status->starList() + GameStatus::kMapCapacity,
                            [](uint8_t cell) { return cell == 0; }));

    status->setLevel(4);
    status->setScore(900);
    status->setHighestScore(5000);
    status->setIsResume(true);
    status->reset();

    EXPECT_EQ(status->level(), 0);
    EXPECT_EQ(status->score(), 0);
    EXPECT_EQ(status->time(), 1800.0f);
    EXPECT_EQ(status->highestScore(), 5000);
    EXPECT_TRUE(status->isResume());
}

// Group points are stars² × 5: 2 → 20, 3 → 45, 10 → 500.
TEST(GameStatusTest, GroupScoresAndLevelEndBonuses) {
    Ref<GameStatus> status = vxNew<GameStatus>();
    for (auto [stars, points] : {std::pair{2, 20}, {3, 45}, {10, 500}, {0, 0}})
        EXPECT_EQ(status->calculuateScore(stars), points) << stars;

    struct Case {
        int boardSize, remaining, bonus;
    };
    // The cases fit a bonus of 2000 − r² × f, floored at 0, where r is the remaining count. f is
    // 20 for size 10 (and 13), 10 for size 12 and 5 for size 15. For example, size 15 with 15 left
    // gives 2000 − 225 × 5 = 875. A huge remaining count still gives 0.
    const Case cases[] = {
        {10, 0, 2000}, {10, 5, 1500}, {10, 10, 0}, {10, 50, 0}, {12, 0, 2000}, {12, 10, 1000},
        {15, 15, 875}, {15, 20, 0},   {13, 5, 1500}, {15, 50, 0}, {10, 100000, 0},
    };
    for (const Case& c : cases) {
        status->setBoardSize(c.boardSize);
        EXPECT_EQ(status->calculateBonus(c.remaining), c.bonus) << c.boardSize << " × " << c.remaining;
    }
}

// addScore takes 64-bit points and clamps the result to the range 0 to INT32_MAX. 253125 is 225² ×
// 5, a full 15 × 15 board removed as one group.
TEST(GameStatusTest, ScoreAndLevelArithmeticSaturates) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t score;
        int64_t points;
        int32_t after;
    } additions[] = {
        {100, 25, 125},
        {kMax - 10, 253125, kMax},   // the largest group's points
        {kMax, 1, kMax},
        {20, -20, 0},                // an undo takes the points back
        {5, -500, 0},
        {kMax, -int64_t{kMax} - 1000, 0},
    };
    Ref<GameStatus> status = vxNew<GameStatus>();
    for (const auto& a : additions) {
        status->setScore(a.score);
        status->addScore(a.points);
        EXPECT_EQ(status->score(), a.after) << a.score << " + " << a.points;
    }
    // shownLevel is level + 1, and advanceLevel stores the same value; both stop at INT32_MAX
    // instead of wrapping.
    const std::pair<int32_t, int32_t> levels[] = {{0, 1}, {41, 42}, {kMax - 1, kMax}, {kMax, kMax}};
    for (const auto& [level, next] : levels) {
        status->setLevel(level);
        EXPECT_EQ(status->shownLevel(), next);
        status->advanceLevel();
        EXPECT_EQ(status->level(), next);
    }
}

TEST(GameStatusTest, LevelTargetsByBoardSizeLevelAndColours) {
    struct Case {
        int boardSize, colors, level, target;
    };
    // For 10 × 10 with five colours, levels 0–3 give 1000, 3000, 6000 and 9500. From level 4 on
    // the target is 6000 + (level − 3) × 3500, so level 4 repeats 9500 and level 10 is 30500. Size
    // 12 follows 8000 + (level − 3) × 5000 from level 4. Four colours give other values, and the
    // largest level saturates at INT32_MAX.
    const Case cases[] = {
        {10, 5, 0, 1000},  {10, 5, 1, 3000},  {10, 5, 2, 6000},  {10, 5, 3, 9500},
        {10, 5, 4, 9500},  {10, 5, 5, 13000}, {10, 5, 10, 6000 + 7 * 3500},
        {12, 5, 0, 1500},  {12, 5, 3, 13000}, {12, 5, 4, 13000}, {12, 5, 6, 8000 + 3 * 5000},
        {15, 5, 0, 2500},  {15, 5, 3, 21000}, {15, 5, 4, 22000},
        {11, 5, 1, 3000},  // any other size reads the first column
        {10, 4, 0, 2000},  {12, 4, 2, 8000 + 3000}, {15, 4, 5, 13500 + 2 * 8500 + 6000},
        {10, 5, -1, 1000},  // a negative level counts as level 0
        {10, 5, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        Ref<GameStatus> status = statusFor(c.boardSize, c.colors);
        status->setLevel(c.level);
        status->calculateTargetScore();
        EXPECT_EQ(status->targetScore(), c.target) << c.boardSize << " " << c.colors << " level " << c.level;
    }
}

TEST(GameStatusTest, AColourCountOutsideFourToNineBecomesFiveDistinctColours) {
    // srandom(7) is reseeded each round, so each colour count replays the same draws.
    for (int colors : {3, 10, 0, -1}) {
        srandom(7);
        Ref<GameStatus> status = statusFor(10, colors);
        status->generateBoardMapWithRandomColor(true);

        EXPECT_EQ(status->numberOfColor(), 5) << colors;
        std::vector<int32_t> chosen = palette(*status);
        EXPECT_EQ(std::set<int32_t>(chosen.begin(), chosen.end()).size(), 5u);
        for (int32_t color : chosen) EXPECT_TRUE(color >= 1 && color <= 9) << color;
    }
}

TEST(GameStatusTest, TheFixedPaletteIsOneToKAndEveryCellHoldsOneOfIt) {
    for (int boardSize : {10, 12, 15}) {
        Ref<GameStatus> status = statusFor(boardSize, 5);
        status->generateBoardMapWithRandomColor(false);

        EXPECT_EQ(palette(*status), (std::vector<int32_t>{1, 2, 3, 4, 5}));
        // A fresh status holds 0 in slot 5, and the fixed deal writes only slots 0 to k − 1.
        EXPECT_EQ(status->color(5), 0);  // slots past k are left as they were
        for (int y = 0; y < boardSize; ++y)
            for (int x = 0; x < boardSize; ++x) {
                int color = status->colorOf({x, y});
                EXPECT_TRUE(color >= 1 && color <= 5) << boardSize << ": " << x << "," << y << " = " << color;
            }
    }
}

TEST(GameStatusTest, DealsReplayTheStatedDrawOrder) {
    for (int boardSize : {10, 12, 15}) {
        SCOPED_TRACE(boardSize);
        // Seeded at 2024, with the generator left at that seed, so the replay and the real deals
        // read the same sequence.
        std::vector<long> draws = drawsFrom(2024, 1000);
        Ref<GameStatus> status = statusFor(boardSize, 5);
        int32_t colors[9] = {};
        uint8_t map[225] = {};

        // Two deals in a row: the second palette must avoid the first one's colours
        // until they are overwritten.
        size_t used = 0;
        for (int deal = 0; deal < 2; ++deal) {
            status->generateBoardMapWithRandomColor(true);
            used = replayDeal(draws, used, boardSize, 5, colors, map);
            EXPECT_EQ(palette(*status), std::vector<int32_t>(colors, colors + 5));
            EXPECT_TRUE(std::equal(map, map + 225, status->starList()));
        }
        // The next random() after both deals equals the first unused recorded draw, so the real
        // deals used exactly `used` draws.
        EXPECT_EQ(random(), draws[used]);  // exactly as many draws as stated
    }
}

TEST(GameStatusTest, NineColoursAlwaysFinishTheirPalette) {
    // Old palettes that hold all nine colours at once, from the start or after one draw.
    const std::vector<uint8_t> oldPalettes[] = {
        {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0},
        {0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0},
    };
    for (const std::vector<uint8_t>& old : oldPalettes) {
        ForgedStatus saved;
        // ColorMap holds nine little-endian int32 slots, four bytes each, so 1 to 9 appear at
        // every fourth byte. Every candidate 1 to 9 then already matches a slot, and the test
        // still requires the deal to end with each colour once.
        saved.fields.set("ColorMap", PropertyList::ofData(old));
        Ref<GameStatus> status = decoded(saved);
        ASSERT_TRUE(status);
        status->setBoardSize(10);
        status->setNumberOfColor(9);
        // A fixed seed makes the outcome repeatable.
        srandom(99);

        status->generateBoardMapWithRandomColor(true);

        std::vector<int32_t> chosen = palette(*status);
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

TEST(GameStatusTest, RandomColoursAndCellsReadThePaletteAndTheMap) {
    Ref<GameStatus> status = statusFor(10, 5);
    status->generateBoardMapWithRandomColor(false);
    std::vector<long> draws = drawsFrom(5, 3);
    // getRandomColor uses one random() draw and returns palette slot draw % 5. drawsFrom reseeds,
    // so these are the same three draws.
    for (long draw : draws) EXPECT_EQ(status->getRandomColor(), status->color(static_cast<int>(draw % 5)));
    EXPECT_EQ(statusFor(10, 0)->getRandomColor(), 0);  // no palette before a deal

    uint8_t map[225];
    std::fill(map, map + 225, 7);
    // updataMap copies n × n = 100 bytes, so (9, 9), index 9 + 9 × 10 = 99, is the last byte it
    // changes.
    status->updataMap(map);
    EXPECT_EQ(status->colorOf({9, 9}), 7);
    EXPECT_NE(status->starList()[100], 7);  // only n·n bytes are copied
    EXPECT_EQ(status->colorOf({0, 23}), 0);  // past the map
    EXPECT_EQ(status->colorOf({-1, 0}), 0);
}

TEST(GameStatusTest, AnArchiveRoundTripRestoresTheSavedFields) {
    // Seeded so the deal, and therefore the archived map, is repeatable. reset after the deal
    // leaves the map in place.
    srandom(11);
    Ref<GameStatus> status = statusFor(12, 6);
    status->generateBoardMapWithRandomColor(true);
    status->reset();
    status->setTime(912.25f);
    status->setLevel(3);
    status->setScore(4560);
    status->setHighestScore(99999);
    status->setIsResume(true);
    status->setMode(1);

    Ref<GameStatus> back = decoded(*status);

    ASSERT_TRUE(back);
    EXPECT_EQ(back->time(), 912.25f);
    EXPECT_EQ(back->level(), 3);
    EXPECT_EQ(back->score(), 4560);
    EXPECT_EQ(back->highestScore(), 99999);
    EXPECT_TRUE(back->isResume());
    // The first 12 × 12 = 144 map bytes must match.
    EXPECT_TRUE(std::equal(status->starList(), status->starList() + 144, back->starList()));
    EXPECT_EQ(back->starList()[144], 0);  // only n·n cells are archived
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(back->color(slot), status->color(slot));
    // Not archived: the owner sets them from the settings.
    EXPECT_EQ(back->boardSize(), 0);
    EXPECT_EQ(back->numberOfColor(), 0);
    EXPECT_EQ(back->mode(), 0);
}

// copyFrom must also take the fields the archive leaves out: board size, colour count, mode and
// target score.
TEST(GameStatusTest, ACopyTakesEveryFieldArchivedOrNot) {
    srandom(5);
    Ref<GameStatus> status = statusFor(15, 9);
    status->generateBoardMapWithRandomColor(true);
    status->setLevel(7);
    status->calculateTargetScore();
    status->setScore(812);
    status->setHighestScore(9000);
    status->setTime(17.5f);
    status->setIsResume(true);
    status->setMode(1);
    Ref<GameStatus> copy = statusFor(10, 5);
    // The copy is dealt first with another size and colour count, so any field copyFrom skipped
    // would show as a difference.
    copy->generateBoardMapWithRandomColor(true);

    copy->copyFrom(*status);

    const auto archived = [](const GameStatus& s) {
        KeyedArchiver archiver;
        archiver.encodeObject(&s, "SavedGame");
        return archiver.encodedData();
    };
    // Identical archive bytes show that every archived field matches.
    EXPECT_EQ(archived(*copy), archived(*status));
    EXPECT_EQ(copy->boardSize(), 15);
    EXPECT_EQ(copy->numberOfColor(), 9);
    EXPECT_EQ(copy->mode(), 1);
    EXPECT_EQ(copy->targetScore(), status->targetScore());
}

TEST(GameStatusTest, ThePaletteIsArchivedAsThirtySixLittleEndianBytes) {
    Ref<GameStatus> status = statusFor(10, 5);
    status->generateBoardMapWithRandomColor(false);
    KeyedArchiver archiver;
    archiver.encodeObject(status.get(), "SavedGame");
    std::vector<uint8_t> data = archiver.encodedData();
    std::optional<KeyedUnarchiver> fields =
        KeyedUnarchiver::forReadingWithData(data)->decoderForObject("SavedGame", "GameStatus");
    ASSERT_TRUE(fields);

    std::span<const uint8_t> colors = fields->decodeBytesForKey("ColorMap");
    ASSERT_EQ(colors.size(), 36u);
    // Slot 0 holds 1 and slot 1 holds 2 after a fixed deal, written low byte first.
    EXPECT_EQ(std::vector<uint8_t>(colors.begin(), colors.begin() + 8), (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));
    // The map is archived as n × n = 100 bytes.
    EXPECT_EQ(fields->decodeBytesForKey("SavedMap").size(), 100u);
}

// Values of the wrong kind decode as 0, except that a real 12.7 for HighestScore becomes 12. Short
// byte strings fill the start of their field and leave the rest 0; a ColorMap of 1,0,0,0,7 reads
// as slots 1 and 7. Byte strings longer than 225 or 36 bytes refuse the whole object. Negative
// numbers clamp to 0, and a score wider than 32 bits gives 0. A NaN, infinite or over-range time
// becomes 1800, and −∞ gives 0.
TEST(GameStatusTest, DamagedArchivesDecodeToTheStatedValuesOrToNoObject) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, PropertyList>> fields;
        bool decodes;
        float time = 0.0f;
        int32_t level = 0, score = 0, highestScore = 0;
        bool resume = false;
        std::vector<uint8_t> mapStart = {};  // the first map bytes expected
        std::vector<int32_t> colorStart = {};
    };
    auto bytes = [](size_t count, uint8_t value) { return PropertyList::ofData(std::vector<uint8_t>(count, value)); };
    const Case cases[] = {
        {"wrong kinds",
         {{"SavedMap", PropertyList::ofString("abc")}, {"ColorMap", PropertyList::ofInteger(5)},
          {"Time", PropertyList::ofString("10")}, {"CurrentLevel", PropertyList::ofBoolean(true)},
          {"CurrentScore", PropertyList::ofData({1, 2, 3, 4})}, {"HighestScore", PropertyList::ofReal(12.7)},
          {"Resume", PropertyList::ofInteger(1)}},
         true, 0.0f, 0, 0, 12, false, {0, 0}, {0, 0}},
        {"short byte strings",
         {{"SavedMap", PropertyList::ofData({1, 2, 3})}, {"ColorMap", PropertyList::ofData({1, 0, 0, 0, 7})}},
         true, 0.0f, 0, 0, 0, false, {1, 2, 3, 0}, {1, 7, 0}},
        {"full-length byte strings", {{"SavedMap", bytes(225, 4)}, {"ColorMap", bytes(36, 0)}},
         true, 0.0f, 0, 0, 0, false, {4, 4}, {0}},
        {"map longer than its field", {{"SavedMap", bytes(226, 4)}}, false},
        {"palette longer than its field", {{"ColorMap", bytes(37, 1)}}, false},
        {"negative numbers",
         {{"CurrentLevel", PropertyList::ofInteger(-3)}, {"CurrentScore", PropertyList::ofInteger(-20)},
          {"HighestScore", PropertyList::ofInteger(-1)}, {"Time", PropertyList::ofReal(-5)}},
         true, 0.0f, 0, 0, 0},
        {"numbers wider than 32 bits", {{"CurrentScore", PropertyList::ofInteger(int64_t{1} << 33)}}, true, 0.0f, 0, 0, 0},
        {"time not a number", {{"Time", PropertyList::ofReal(NAN)}}, true, 1800.0f},
        {"time infinite", {{"Time", PropertyList::ofReal(INFINITY)}}, true, 1800.0f},
        {"time below the range", {{"Time", PropertyList::ofReal(-INFINITY)}}, true, 0.0f},
        {"time above the range", {{"Time", PropertyList::ofReal(5000)}}, true, 1800.0f},
        {"time in range", {{"Time", PropertyList::ofReal(900.5)}, {"Resume", PropertyList::ofBoolean(true)}},
         true, 900.5f, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgedStatus saved;
        for (const auto& [key, value] : c.fields) saved.fields.set(key, value);

        Ref<GameStatus> status = decoded(saved);

        // Only the over-length byte strings are expected to fail decoding.
        ASSERT_EQ(bool(status), c.decodes);
        if (!status) continue;
        EXPECT_EQ(status->time(), c.time);
        EXPECT_EQ(status->level(), c.level);
        EXPECT_EQ(status->score(), c.score);
        EXPECT_EQ(status->highestScore(), c.highestScore);
        EXPECT_EQ(status->isResume(), c.resume);
        // Only the listed leading map bytes are compared.
        EXPECT_TRUE(std::equal(c.mapStart.begin(), c.mapStart.end(), status->starList()));
        for (size_t slot = 0; slot < c.colorStart.size(); ++slot)
            EXPECT_EQ(status->color(static_cast<int>(slot)), c.colorStart[slot]) << slot;
    }
}

TEST(GameStatusTest, GarbageBytesAreNotAnArchive) {
    // These bytes begin like a binary property list header but do not form an archive.
    const std::vector<uint8_t> garbage = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD1, 0x7F, 0x7F, 0, 0, 0, 0, 0, 0};
    testing::internal::CaptureStderr();
    // The second argument names the source, and the failure message on stderr must include that
    // name.
    EXPECT_FALSE(KeyedUnarchiver::forReadingWithData(garbage, "SavedGame-0-10-5.plist"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SavedGame-0-10-5.plist"), std::string::npos);
}
