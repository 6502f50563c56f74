// Endless rules on boards written as text and on plain numbers: the refill's order and
// colours from a replayed random sequence, the drain per level, the time each star adds,
// the level's rise, safe time values, and the game-over texts and sounds.

// STD
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "game/board/EndlessRules.h"
#include "game/board/GameStatus.h"
#include "tests/game/board/BoardTestHelpers.h"

namespace {

using board_test::boardFromText;
using board_test::textOf;

/// A status whose palette is 1 … 5, so a refill colour is 1 + random() mod 5.
Ref<GameStatus> fixedPaletteStatus(int32_t n) {
    Ref<GameStatus> status = vxNew<GameStatus>();
    status->setBoardSize(n);
    status->setNumberOfColor(5);
    status->generateBoardMapWithRandomColor(false);
    return status;
}

/// Refills board the way the Endless board does, answering the cells in visiting order.
std::vector<std::pair<int, int>> refill(StarBoard& board, const GameStatus& status) {
    std::vector<std::pair<int, int>> order;
    EndlessRules::forEachRefillCell(board, [&](Location cell) {
        order.emplace_back(cell.x, cell.y);
        Ref<StarBlock> star = StarBlock::starAt(cell, nullptr, nullptr);
        star->updateColor(status.getRandomColor());
        board.setStar(cell, star.get());
    });
    return order;
}

TEST(EndlessRulesTest, RefillGoesColumnsRightToLeftEachTopDownToItsTopStar) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::pair<int, int>> order;
    };
    const Case cases[] = {
        // Packed after a drop and a shift: the right column is empty to the bottom.
        {{"....", "1...", "12..", "123."}, {{3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 3}, {2, 2}, {2, 1}, {1, 3}, {1, 2}, {0, 3}}},
        // A full board refills nothing.
        {{"12", "21"}, {}},
        // Only the cells above a column's top star: a hole below it stays (drops fill those).
        {{"...", "1..", ".2."}, {{2, 2}, {2, 1}, {2, 0}, {1, 2}, {1, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        StarBoard board = boardFromText(c.before);
        Ref<GameStatus> status = fixedPaletteStatus(board.boardSize());
        EXPECT_EQ(refill(board, *status), c.order) << c.before.front();
    }
}

TEST(EndlessRulesTest, RefillColoursAreThePaletteDrawnInRefillOrder) {
    StarBoard board = boardFromText({"....", "1...", "12..", "123."});
    Ref<GameStatus> status = fixedPaletteStatus(4);
    // The scripted sequence: the same seed replayed, one draw per refilled cell.
    srandom(2024);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(1 + int(random() % 5));
    srandom(2024);
    const std::vector<std::pair<int, int>> order = refill(board, *status);

    std::vector<std::string> expected = {"....", "1...", "12..", "123."};
    for (size_t i = 0; i < order.size(); ++i)
        expected[size_t(3 - order[i].second)][size_t(order[i].first)] = char('0' + draws[i]);
    EXPECT_EQ(textOf(board), expected);
    EXPECT_EQ(board.count(), 16);
}

TEST(EndlessRulesTest, AFullBoardWithoutAPairAfterTheRefillEndsTheGame) {
    // The refill's colours decide: the same packed board ends or goes on.
    const struct { std::vector<std::string> after; bool over; } cases[] = {
        {{"2121", "1212", "2121", "1212"}, true},
        {{"2121", "1212", "2121", "1211"}, false},
        {{"2221", "1312", "2121", "1212"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(boardFromText(c.after).checkGameComplete(), c.over) << c.after.front();
}

TEST(EndlessRulesTest, DrainGrowsByATenthOfAUnitPerLevel) {
    const struct { int32_t level; double perFrame; float from, to; } cases[] = {
        {0, 1.0, 1800, 1799}, {1, 1.1, 1000, 998.9f}, {2, 1.2, 500, 498.8f}, {10, 2.0, 100, 98},
        // The bar never goes below empty.
        {0, 1.0, 0.5f, 0}, {3, 1.3, 1.3f, 0}, {0, 1.0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EndlessRules::drainPerFrame(c.level), c.perFrame) << c.level;
        EXPECT_FLOAT_EQ(EndlessRules::drained(c.from, c.level), c.to) << c.level << ' ' << c.from;
    }
}

TEST(EndlessRulesTest, AFullBarLastsThirtySecondsAtLevelZeroAndLessLater) {
    const struct { int32_t level; int frames; } cases[] = {{0, 1800}, {2, 1500}, {10, 900}};
    for (const auto& c : cases) {
        float time = GameStatus::kFullTime;
        int frames = 0;
        while (time > 0 && frames < 10000) {
            time = EndlessRules::drained(time, c.level);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1) << c.level;
    }
}

TEST(EndlessRulesTest, AGroupOfKStarsAddsFiveKSquaredUnits) {
    for (int32_t k : {2, 3, 5, 10, 15}) {
        int32_t added = 0;
        for (int32_t i = 1; i <= k; ++i) added += EndlessRules::timeOfStar(i);
        EXPECT_EQ(added, 5 * k * k) << k;
    }
    EXPECT_EQ(EndlessRules::timeOfStar(1), 5);
    EXPECT_EQ(EndlessRules::timeOfStar(10), 95);
}

TEST(EndlessRulesTest, TheLevelRisesOnlyPastAThousandTimesTheNextLevel) {
    const struct { int32_t level, counter; bool rises; } cases[] = {
        {0, 999, false}, {0, 1000, false}, {0, 1001, true}, {1, 2000, false}, {1, 2001, true},
        {5, 6001, true}, {5, 3000, false}, {2147483, 2147483647, false},
    };
    for (const auto& c : cases) EXPECT_EQ(EndlessRules::levelRises(c.level, c.counter), c.rises) << c.level << ' ' << c.counter;
}

TEST(EndlessRulesTest, NoTimeValueKeepsTheBarOutsideItsRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float value, kept; } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1800}, {inf, 1800}, {-inf, 0}, {-5, 0}, {2000, 1800}, {900, 900}, {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EndlessRules::clampedTime(c.value, 0, 1800), c.kept) << c.value;
}

TEST(EndlessRulesTest, RefilledStarsFallInTwoHundredthsOfASecondPerRow) {
    EXPECT_FLOAT_EQ(EndlessRules::refillFallingTime(0), 0);
    EXPECT_FLOAT_EQ(EndlessRules::refillFallingTime(9), 0.18f);
    EXPECT_FLOAT_EQ(EndlessRules::refillFallingTime(14), 0.28f);
}

TEST(EndlessRulesTest, GameOverTextAndClearingSounds) {
    EXPECT_STREQ(EndlessRules::gameOverText(0), "Time up");
    EXPECT_STREQ(EndlessRules::gameOverText(0.5f), "No More Move");
    EXPECT_STREQ(EndlessRules::gameOverText(1800), "No More Move");
    const struct { float r; int32_t sound; } cases[] = {{0, 1}, {0.142f, 1}, {0.143f, 2}, {0.5f, 4}, {0.99999f, 7}};
    for (const auto& c : cases) EXPECT_EQ(EndlessRules::clearingSound(c.r), c.sound) << c.r;
}

}  // namespace
