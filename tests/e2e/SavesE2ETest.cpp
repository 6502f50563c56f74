// The save rules on the real glintor program: a crafted save with no move left goes to its
// end without a tap, counts far out of range are bounded and played on, and a process
// killed mid-game loses at most the move in flight, its unfinished write removed next time.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

// Glintor
#include "game/services/GameSaveFile.h"
#include "tests/e2e/ScenePlay.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

/// No two neighbours share a colour: no move anywhere.
std::vector<uint8_t> boardWithoutAMove() {
    std::vector<uint8_t> map(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) map[size_t(y * kSize + x)] = uint8_t(1 + (x + 2 * y) % 5);
    return map;
}

std::string textOf(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SavesE2ETest, ASavedBoardWithNoMoveLeftEndsWithoutATap) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "Classic" : "Endless");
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
}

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
    EXPECT_NE(textOf(temporary.file("stderr.txt")).find("out of range; bounded"), std::string::npos);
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
    bool written = false;
    for (int poll = 0; poll < 1200 && !written; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Ref<GameStatus> saved = session.readSave(0);
        written = saved && saved->score() == points;
    }
    kill(program, SIGKILL);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(written) << "the second move was never written while the game ran";
    ASSERT_TRUE(WIFSIGNALED(status));

    Ref<GameStatus> saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isResume());
    EXPECT_EQ(mapOf(*saved), afterSecond);

    // The next launch resumes it (closed at once, it saves the same game) and removes what
    // a write cut short would have left.
    const std::string orphan = session.savePath(0) + ".Zz9Yx8";
    std::ofstream(orphan) << "half a save";
    enterMode(session, 0);
    ASSERT_EQ(session.run(kFirstMove), 0);
    EXPECT_FALSE(std::filesystem::exists(orphan));
    saved = session.readSave(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->score(), points);
    EXPECT_EQ(mapOf(*saved), afterSecond);
}

}  // namespace
