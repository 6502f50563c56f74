// The save rules on the real glintor program: a crafted save with no move left goes to its
// end without a tap, counts far out of range are bounded and played on, a process killed
// mid-game loses at most the move in flight, its unfinished write removed next time, and one
// killed during a level end plays that level end again and reaches the next level.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

// Glintor
#include "game/services/GameSaveFile.h"
#include "tests/e2e/ScenePlay.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HandWrittenBinaryList.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

/// No two neighbours share a colour: no move anywhere.
std::vector<uint8_t> boardWithoutAMove() {
    std::vector<uint8_t> map(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) map[size_t(y * kSize + x)] = uint8_t(1 + (x + 2 * y) % 5);
    return map;
}

/// Kills program once done() holds of what it saved (polled while it runs); false when it never did.
bool killOnceSaved(GlintorSession& session, pid_t program, const std::function<bool(const GameStatus&)>& done) {
    bool saved = false;
    for (int poll = 0; poll < 1200 && !saved; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Ref<GameStatus> status = session.readSave(0);
        saved = status && done(*status);
    }
    kill(program, SIGKILL);
    int status = 0;
    waitpid(program, &status, 0);
    return saved && WIFSIGNALED(status);
}

std::string textOf(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using case_name::PrintTo;

/// A game mode, by its name and its number.
struct Mode {
    const char* name;
    int number;
};

class SavesByModeE2ETest : public ::testing::TestWithParam<Mode> {};

TEST_P(SavesByModeE2ETest, ASavedBoardWithNoMoveLeftEndsWithoutATap) {
    const int mode = GetParam().number;
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    session.saveGame(mode, 5, boardWithoutAMove());
    enterMode(session, mode);
    ASSERT_EQ(session.run(1500), 0);
    const auto image = screenOf(session);
    ASSERT_TRUE(image);
    const CGPoint c = session.center();
    EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 40, c.y - 20}), kSmallButton)) << "the game-over panel's Okay";
    const Ref<GameStatus> saved = session.readSave(mode);
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->isResume());
}

INSTANTIATE_TEST_SUITE_P(Rows, SavesByModeE2ETest, ::testing::Values(Mode{"Classic", 0}, Mode{"Endless", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class HostileSaveE2ETest : public ::testing::TestWithParam<plisttest::NamedList> {};

// A list made to crash or exhaust its reader in place of the Classic save: entering Classic
// deals a new game, the one line says why the save was not read, and the list is kept whole
// beside the new game's save.
TEST_P(HostileSaveE2ETest, AHostileSaveStartsANewGameWithOneLine) {
    const plisttest::NamedList& hostile = GetParam();
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    const std::vector<uint8_t> list = hostile.make();
    ASSERT_TRUE(writeBytes(session.savePath(0), list));
    enterMode(session, 0);
    ASSERT_EQ(session.run(kModeTap + 150), 0);  // past the deal, which saves
    const std::string reason = plisttest::refusalOf(hostile, list, GameSaveFile::kMaxFileSize);
    const std::string kept = temporary.file("SavedGame-0-10-5.refused.plist");
    EXPECT_EQ(textOf(temporary.path() + "/stderr.txt"), "GameSaveFile: cannot read '" + session.savePath(0) + "' (" +
                                                            reason + "); kept as '" + kept + "', a new game starts\n");
    EXPECT_NE(session.readSave(0), nullptr) << "the new game is saved in its place";
    EXPECT_EQ(bytesOf(kept), list) << "the refused save, whole";
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileSaveE2ETest, ::testing::ValuesIn(plisttest::outlandishLists()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SavesE2ETest, CountsNearTheIntegerLimitAreBoundedAndPlayedOn) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    constexpr int32_t kLimit = std::numeric_limits<int32_t>::max();
    const std::vector<uint8_t> dealt = mapOf(*session.saveGame(0, 2026, {}, [](GameStatus& status) {
        status.setScore(kLimit - 3);
        status.setHighestScore(kLimit);
        status.setLevel(kLimit - 1);
    }));
    size_t groupSize = 0;
    const Location cell = firstGroupCell(dealt, groupSize);
    ASSERT_GE(cell.x, 0);
    enterMode(session, 0);
    session.tap(kFirstMove, cellCentre(cell));
    session.tap(kFirstMove + 10, cellCentre(cell));
    ASSERT_EQ(session.run(kOptionTap), 0) << "no overflow ends the program";
    EXPECT_NE(textOf(temporary.file("stderr.txt")).find("out of range, bounded"), std::string::npos);
    const Ref<GameStatus> saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(saved->level(), GameSaveFile::kMaxLevel);
    EXPECT_EQ(saved->score(), GameSaveFile::kMaxScore + 5 * int32_t(groupSize * groupSize));
    EXPECT_EQ(saved->highestScore(), saved->score());
    EXPECT_EQ(mapOf(*saved), mapAfterRemoving(dealt, cell));
}

TEST(SavesE2ETest, AKilledGameResumesWithEveryMoveThatSettled) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    const std::vector<uint8_t> dealt = mapOf(*session.saveGame(0, 2026));
    size_t first = 0, second = 0;
    const Location firstCell = firstGroupCell(dealt, first);
    const std::vector<uint8_t> afterFirst = mapAfterRemoving(dealt, firstCell);
    const Location secondCell = firstGroupCell(afterFirst, second);
    ASSERT_GE(secondCell.x, 0);
    const std::vector<uint8_t> afterSecond = mapAfterRemoving(afterFirst, secondCell);
    const int32_t points = 5 * int32_t(first * first + second * second);

    enterMode(session, 0);
    for (const auto& [frame, cell] : {std::pair{kFirstMove, firstCell}, std::pair{kFirstMove + 90, secondCell}}) {
        session.tap(frame, cellCentre(cell));
        session.tap(frame + 10, cellCentre(cell));
    }
    const pid_t program = session.start(1000000);
    ASSERT_GT(program, 0);
    // Killed once the second move is on disk: nothing at exit can have written it.
    ASSERT_TRUE(killOnceSaved(session, program, [&](const GameStatus& saved) { return saved.score() == points; }))
        << "the second move was never written while the game ran";

    Ref<GameStatus> saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(mapOf(*saved), afterSecond);

    // The next launch resumes it (closed at once, it saves the same game) and removes what
    // a write cut short would have left.
    const std::filesystem::path save = session.savePath(0);
    const std::string orphan = save.parent_path() / (".glintor-" + save.filename().string() + "-Zz9Yx8.partial");
    std::ofstream(orphan) << "half a save";
    enterMode(session, 0);
    ASSERT_EQ(session.run(kFirstMove), 0);
    EXPECT_FALSE(std::filesystem::exists(orphan));
    saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->score(), points);
    EXPECT_EQ(mapOf(*saved), afterSecond);
}

TEST(SavesE2ETest, AGameKilledDuringItsLevelEndPlaysItAgainAndReachesTheNextLevelWithTheBonusOnce) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    // The bottom row alone: the pair at (0, 0) is the last move and leaves eight stars, a
    // bonus of 2000 - 20·8² = 720.
    std::vector<uint8_t> row(kSize * kSize);
    const uint8_t stars[kSize] = {1, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    std::copy(stars, stars + kSize, row.begin());
    session.saveGame(0, 5, row, [](GameStatus& status) { status.setScore(5000); });
    const std::vector<uint8_t> finished = mapAfterRemoving(row, {0, 0});

    enterMode(session, 0);
    session.tap(kFirstMove, cellCentre({0, 0}));
    session.tap(kFirstMove + 10, cellCentre({0, 0}));
    const pid_t program = session.start(1000000);
    ASSERT_GT(program, 0);
    // The finished board is written as the level end starts, seconds before its panel.
    ASSERT_TRUE(killOnceSaved(session, program, [](const GameStatus& saved) { return saved.score() == 5020; }))
        << "the last move was never written while the game ran";
    Ref<GameStatus> saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(saved->level(), 0);
    EXPECT_EQ(mapOf(*saved), finished);

    // Resumed, the level end runs at once; the next level's Okay is tapped long after.
    enterMode(session, 0);
    session.tap(1100, {session.center().x, session.center().y - 20});
    ASSERT_EQ(session.run(1200), 0);
    saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(saved->level(), 1);
    EXPECT_EQ(saved->score(), 5020 + 720);
}

}  // namespace
