// The Endless board stepped frame by frame on the launch's director and a manual
// clock: refill after a removal with the time it adds, the drain per level, the level's
// rise with the counter, the alert, and both game overs ("Time up" frozen mid-drop and
// "No More Move" after a refill) through the clearing to the delegate's gameOver.

// STD
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXProgressTimer.h"
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/board/EndlessBoardLayer.h"
#include "game/board/GameControl.h"
#include "game/board/GameStatus.h"
#include "game/board/ProcessBar.h"
#include "game/board/StarBlock.h"
#include "tests/game/board/BoardTestHelpers.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using board_test::mapFromText;
using board_test::RecordingDelegate;

/// A 10 × 10 board without any pair (colour 1 + (x + 2y) mod 5), with cells overridden.
std::vector<std::string> boardWith(const std::vector<std::pair<Location, char>>& overrides) {
    std::vector<std::string> rows(10, std::string(10, '.'));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) rows[size_t(9 - y)][size_t(x)] = char('1' + (x + 2 * y) % 5);
    for (const auto& [cell, colour] : overrides) rows[size_t(9 - cell.y)][size_t(cell.x)] = colour;
    return rows;
}

/// The only pair: colour 2 at the bottom of column 4, under eight stars that will drop.
const std::vector<std::string> kBottomPair = boardWith({{{4, 0}, '2'}, {{4, 1}, '2'}});
/// The only pair: colour 1 at the top of column 0, so only the refill fills its cells.
const std::vector<std::string> kTopPair = boardWith({{{0, 8}, '1'}, {{0, 9}, '1'}});

class EndlessBoardLayerTest : public LaunchedGameTest {
protected:
    /// Frames from createGame until the stage machine ticks: deal after 1.0 s, start 1.0 s
    /// later, and a timer's first tick only starts its clock.
    static constexpr int kFramesToStart = int(2.0 / kFrame) + 3;

    void shutDown() override {
        if (board && board->parent()) board->removeFromParentAndCleanup(true);
        board = nullptr;
        LaunchedGameTest::shutDown();
    }

    /// An Endless board on rows (palette 1 … 5), in the running scene, dealt and ticking.
    void startBoard(const std::vector<std::string>& rows, float time, int32_t level = 0, int32_t score = 0) {
        status = vxNew<GameStatus>();
        status->setMode(1);
        status->setBoardSize(10);
        status->setNumberOfColor(5);
        status->reset();
        status->generateBoardMapWithRandomColor(false);
        status->setTime(time);
        status->setLevel(level);
        status->setScore(score);
        status->setHighestScore(score);
        const std::vector<uint8_t> map = mapFromText(rows);
        status->updataMap(map.data());
        board = EndlessBoardLayer::node();
        board->setStatus(status.get());
        board->setDelegate(&delegate);
        scene->addChild(board.get());
        board->createGame();
        frames(kFramesToStart);
        ASSERT_TRUE(board->isTouchEnabled()) << "the game has started";
        ASSERT_EQ(board->starBoard().count(), 100);
        sounds.clear();
    }
    VXLabelTTF* gameOverText() const {
        return static_cast<VXLabelTTF*>(board->getChildByTag(EndlessBoardLayer::kGameOverLabelTag));
    }
    /// From game over: the loop's first firing shows the text (a frame or two later, as the
    /// scheduler starts a new timer's clock), then ten frames pass before the first star goes; one star a frame with a sound of 1 … 7; gameOver to the delegate
    /// 1.5 s after the frame that finds the board empty.
    void expectClearingWithText(const char* text) {
        ASSERT_EQ(gameOverText(), nullptr);
        ASSERT_GT(framesUntil([&] { return gameOverText() != nullptr; }, 3), 0);
        EXPECT_EQ(gameOverText()->string(), text);
        EXPECT_EQ(gameOverText()->position(), CGPointMake(board->centerPoint().x, board->centerPoint().y + 40));
        const int32_t stars = board->starBoard().count();
        frames(9);
        EXPECT_EQ(board->starBoard().count(), stars) << "the text shows for ten frames first";
        sounds.clear();
        for (int32_t left = stars - 1; left >= 0; --left) {
            frame();
            ASSERT_EQ(board->starBoard().count(), left) << "one star per frame";
        }
        const std::vector<int> clearing = soundsOtherThanTheCounter();
        EXPECT_EQ(int32_t(clearing.size()), stars);
        EXPECT_TRUE(std::all_of(clearing.begin(), clearing.end(), [](int n) { return n >= 1 && n <= 7; }));
        const std::vector<std::string> ended = {"beginGameOver", "gameCompleted"};
        EXPECT_EQ(delegate.calls, ended);
        frame();  // finds the board empty: the text fades, gameEnd in 1.5 s
        const int wait = framesUntil([&] { return delegate.calls.size() == 3; }, 200);
        EXPECT_NEAR(wait, 90, 1);
        const std::vector<std::string> over = {"beginGameOver", "gameCompleted", "gameOver"};
        EXPECT_EQ(delegate.calls, over);
    }

    int soundCount(int n) const { return int(std::count(sounds.begin(), sounds.end(), n)); }

    Ref<GameStatus> status;
    Ref<EndlessBoardLayer> board;
    RecordingDelegate delegate;
};

TEST_F(EndlessBoardLayerTest, LabelsAndTheBarStandWhereTheLayoutPutsThem) {
    startBoard(kBottomPair, 900, 3, 40);
    const CGPoint c = board->centerPoint();
    EXPECT_EQ(board->bar()->position(), CGPointMake(c.x, c.y - 220));
    EXPECT_EQ(board->bar()->minValue(), 0);
    EXPECT_EQ(board->bar()->maxValue(), 1800);
    // The value's label is never made, so showing it changes nothing.
    EXPECT_EQ(board->bar()->label(), nullptr);
    board->bar()->displayLabel(true);
    EXPECT_EQ(board->bar()->label(), nullptr);
    // The pills (70 points wide) stand 4 points clear of a phone's right edge, left of c.x + 125.
    const double sideX = 2 * c.x - 35 - 4;
    EXPECT_EQ(board->levelLabel()->string(), "4");
    EXPECT_EQ(board->levelLabel()->position(), CGPointMake(sideX, c.y + 145 - 13));
    EXPECT_EQ(board->highestScoreLabel()->string(), "40");
    EXPECT_EQ(board->highestScoreLabel()->position(), CGPointMake(sideX, c.y + 180 - 13));
    // The bar fills from the left with the time's share of 1800.
    VXProgressTimer* timer = board->bar()->processBar();
    EXPECT_EQ(timer->type(), VXProgressTimerType::Bar);
    EXPECT_EQ(timer->midpoint(), CGPointMake(0, 0.5));
    EXPECT_EQ(timer->barChangeRate(), CGPointMake(1, 0));
    EXPECT_NEAR(timer->percentage(), status->time() / 18, 1e-3);
    EXPECT_EQ(board->bar()->alertBar()->opacity(), 0);
}

TEST_F(EndlessBoardLayerTest, ARemovalRefillsTheBoardAndAddsItsPointsToTheDrainingBar) {
    startBoard(kBottomPair, 1000);
    const float start = status->time();
    removeGroupAt(board.get(), {4, 0});
    std::vector<int32_t> stages;
    int elapsed = 0;
    do {
        frame();
        ++elapsed;
        if (stages.empty() || stages.back() != board->gameStage()) stages.push_back(board->gameStage());
        ASSERT_LT(elapsed, 200);
    } while (board->gameStage() != kStageIdle);

    const std::vector<int32_t> expected = {kStageRemove,  kStageDropPlan, kStageHopUp,        kStageHopDown, kStageDrop,
                                           kStageShiftPlan, kStageShift,  kStageCheck, kStageEndlessCheck, kStageIdle};
    EXPECT_EQ(stages, expected);
    // One unit a frame, plus 5 and 15 for the two stars.
    EXPECT_FLOAT_EQ(status->time(), start + 20 - float(elapsed));
    EXPECT_FLOAT_EQ(board->bar()->currentValue(), status->time());
    EXPECT_EQ(status->score(), 20);
    // Full again: the column dropped two cells and its top two cells came from the palette.
    EXPECT_EQ(board->starBoard().count(), 100);
    EXPECT_EQ(board->starBoard().starAt({4, 0})->color(), kBottomPair[7][4] - '0');
    for (int32_t y : {8, 9}) {
        const StarBlock* refilled = board->starBoard().starAt({4, y});
        ASSERT_NE(refilled, nullptr);
        EXPECT_GE(refilled->color(), 1);
        EXPECT_LE(refilled->color(), 5);
        EXPECT_NE(refilled->image(), nullptr);
    }
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(EndlessBoardLayerTest, ABarNearFullStopsAtFull) {
    startBoard(kBottomPair, 1800);
    board->bar()->setCurrentValue(1795);
    removeGroupAt(board.get(), {4, 0});
    EXPECT_FLOAT_EQ(board->bar()->currentValue(), 1800);  // 1795 + 5
    float highest = 0;
    for (int i = 0; i < 3; ++i) {
        frame();
        highest = std::max(highest, board->bar()->currentValue());
    }
    // Two frames of drain, then the second star's 15 stops at 1800 before the third frame's drain.
    EXPECT_FLOAT_EQ(status->time(), 1799);
    EXPECT_LE(highest, 1800);
}

TEST_F(EndlessBoardLayerTest, TheDrainGrowsWithTheLevel) {
    const struct { int32_t level; float perFrame; } cases[] = {{0, 1.0f}, {2, 1.2f}, {10, 2.0f}};
    for (const auto& c : cases) {
        startBoard(kBottomPair, 1000, c.level);
        const float before = status->time();
        frames(10);
        EXPECT_NEAR(before - status->time(), 10 * c.perFrame, 1e-3) << c.level;
        board->removeFromParentAndCleanup(true);
    }
}

TEST_F(EndlessBoardLayerTest, TheLevelRisesOnlyWhileTheCounterClimbsPastItsThreshold) {
    // A counter that stands still at 5000 leaves level 0 alone.
    startBoard(kBottomPair, 1800, 0, 5000);
    frames(60);
    EXPECT_EQ(status->level(), 0);
    EXPECT_EQ(board->levelLabel()->string(), "1");
    board->removeFromParentAndCleanup(true);

    // Climbing from 0 to 1100 passes 1000: level 1, shown as 2, then no further rise.
    startBoard(kBottomPair, 1800);
    status->setScore(1100);
    ASSERT_GT(framesUntil([&] { return board->currentScore() == 1100; }), 30);
    EXPECT_EQ(status->level(), 1);
    EXPECT_EQ(board->levelLabel()->string(), "2");
    frames(60);
    EXPECT_EQ(status->level(), 1);
    // The faster drain of level 1.
    const float before = status->time();
    frames(10);
    EXPECT_NEAR(before - status->time(), 11, 1e-3);
}

TEST_F(EndlessBoardLayerTest, TheAlertFlashesOnceASecondBelowThreeHundredAndNeverWhilePaused) {
    startBoard(kBottomPair, 299);
    ASSERT_GT(framesUntil([&] { return soundCount(12) == 1; }, 70), 0);
    EXPECT_EQ(board->bar()->alertBar()->opacity(), 100);
    for (int flash = 2; flash <= 3; ++flash) {
        const int gap = framesUntil([&] { return soundCount(12) == flash; }, 70);
        EXPECT_GE(gap, 59) << flash;
        EXPECT_LE(gap, 61) << flash;
    }
    board->pause(true);
    const float pausedAt = status->time();
    frames(150);
    EXPECT_EQ(soundCount(12), 3);
    EXPECT_EQ(status->time(), pausedAt) << "no drain while paused";
    EXPECT_FALSE(board->isGameOver());
}

TEST_F(EndlessBoardLayerTest, TimeUpDuringADropFreezesTheStarsThenClearsTheBoard) {
    startBoard(kBottomPair, 1000);
    removeGroupAt(board.get(), {4, 0});
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageDrop; }), 0);
    board->bar()->setCurrentValue(1);
    frame();  // one drop step, then the drain empties the bar

    EXPECT_TRUE(board->isGameOver());
    EXPECT_EQ(status->time(), 0);
    const std::vector<std::string> ended = {"beginGameOver", "gameCompleted"};
    EXPECT_EQ(delegate.calls, ended);
    EXPECT_FALSE(board->isTouchEnabled()) << "no group can score after the end";
    const Ref<StarBlock> falling = board->starBoard().starAt({4, 0});
    ASSERT_NE(falling.get(), nullptr);
    const int32_t frozenAt = falling->movingCount();
    EXPECT_GT(frozenAt, 0);

    expectClearingWithText("Time up");
    EXPECT_EQ(falling->movingCount(), frozenAt);
    EXPECT_EQ(board->gameStage(), kStageDrop);
    EXPECT_EQ(status->time(), 0);
    EXPECT_EQ(board->starBoard().count(), 0) << "no refill after the end";
}

TEST_F(EndlessBoardLayerTest, ARefillThatLeavesNoPairEndsTheGameWithNoMoreMove) {
    startBoard(kTopPair, 1800);
    removeGroupAt(board.get(), {0, 9});
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageCheck; }), 0);
    // Script the refill's two draws: (0, 9) first, then (0, 8). Explosions draw random
    // numbers each frame, so they go before the seed is set.
    board->effectLayer()->removeAllChildren();
    unsigned seed = 1;
    int top = 0, below = 0;
    for (;; ++seed) {
        srandom(seed);
        top = 1 + int(random() % 5);
        below = 1 + int(random() % 5);
        // Neighbours: (1, 9) is 5; (1, 8) is 3 and (0, 7) is 5.
        if (top != 5 && top != below && below != 3 && below != 5) break;
    }
    srandom(seed);
    frame();
    ASSERT_EQ(board->gameStage(), kStageEndlessCheck);
    EXPECT_EQ(board->starBoard().starAt({0, 9})->color(), top);
    EXPECT_EQ(board->starBoard().starAt({0, 8})->color(), below);
    frame();
    EXPECT_TRUE(board->isGameOver());
    EXPECT_GT(status->time(), 0);
    expectClearingWithText("No More Move");
}

TEST_F(EndlessBoardLayerTest, ADamagedTimeNeverKeepsTheGameAlive) {
    // Not a number counts as a full bar, as a damaged save decodes; the rest is clamped.
    const struct { float time; float startsAt; } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1800}, {std::numeric_limits<float>::infinity(), 1800}, {5000, 1800}};
    for (const auto& c : cases) {
        startBoard(kBottomPair, c.time);
        const float now = status->time();
        EXPECT_LE(now, c.startsAt) << c.time;
        EXPECT_GT(now, c.startsAt - 5) << c.time;
        frames(10);
        EXPECT_FLOAT_EQ(status->time(), now - 10) << c.time;
        board->removeFromParentAndCleanup(true);
    }
    // Below empty: time is up at once.
    startBoard(kBottomPair, 1800);
    board->bar()->setCurrentValue(-5);
    ASSERT_GT(framesUntil([&] { return board->isGameOver(); }, 2), 0);
    EXPECT_EQ(status->time(), 0);
}

TEST_F(EndlessBoardLayerTest, CleanupAfterGameOverCancelsTheEndCallback) {
    startBoard(kBottomPair, 3);
    ASSERT_GT(framesUntil([&] { return board->isGameOver(); }, 10), 0);
    ASSERT_GT(framesUntil([&] { return board->starBoard().count() == 0; }, 200), 0);
    frame();
    board->removeFromParentAndCleanup(true);
    frames(120);
    const std::vector<std::string> ended = {"beginGameOver", "gameCompleted"};
    EXPECT_EQ(delegate.calls, ended);
}

}  // namespace
