// The board's rules on boards written as text, without GL: stars here have no
// sprites, so only cells, colours and armed moves change. Rows are written top
// first; '.' is an empty cell, '1' … '9' a colour.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>
#include <vector>

// Glintor
#include "game/board/GameStatus.h"
#include "game/board/StarBoard.h"
#include "tests/game/board/BoardTestHelpers.h"

namespace {

using board_test::boardFromText;
using board_test::textOf;

std::vector<std::pair<int, int>> cellsOf(const StarList& stars) {
    std::vector<std::pair<int, int>> cells;
    for (const Ref<StarBlock>& star : stars) cells.emplace_back(star->position().x, star->position().y);
    return cells;
}

/// Removes a group the way the board does: each star keeps its colour and cell for undo.
void removeGroup(StarBoard& board, const StarList& group) {
    for (const Ref<StarBlock>& star : group) {
        star->saveColor();
        star->savePosition();
        star->updateColor(0);
        board.removeStar(star->position());
    }
}

/// Frames until every armed move of the list has run.
int framesToSettle(const StarList& moving) {
    int frames = 0;
    while (StarBoard::stepMoves(moving)) ++frames;
    return frames;
}

}  // namespace

TEST(StarBoardTest, KeysNameCellsAsColumnXRow) {
    EXPECT_EQ(StarBoard::getKey({3, 7}), "3x7");
    EXPECT_EQ(StarBoard::getKey({14, 0}), "14x0");
}

TEST(StarBoardTest, FloodFillVisitsLeftRightDownUpDepthFirst) {
    struct Case {
        std::vector<std::string> rows;
        Location tap;
        std::vector<std::pair<int, int>> order;  // selection = removal order
    };
    const Case cases[] = {
        // A plus sign tapped in the middle: left, then right, then down, then up.
        {{"...", "111", "..."}, {1, 1}, {{1, 1}, {0, 1}, {2, 1}}},
        {{".1.", "111", ".1."}, {1, 1}, {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}},
        // Depth first: the walk follows the left arm up before it looks right.
        {{"11.", "111", "..."}, {1, 1}, {{1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 1}}},
        // Other colours and empty cells stop the walk.
        {{"121", "1.1", "111"}, {0, 2}, {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        // A lone star is a group of one (the board ignores it).
        {{"12.", "21.", "..."}, {0, 2}, {{0, 2}}},
    };
    for (const Case& c : cases) {
        StarBoard board = boardFromText(c.rows);
        StarList group;
        board.selectGroupFrom(board.starAt(c.tap), group);
        EXPECT_EQ(cellsOf(group), c.order) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
        for (const Ref<StarBlock>& star : group) EXPECT_TRUE(star->isGrouped());
    }
}

TEST(StarBoardTest, EachRemovedStarScoresTenIMinusFiveAndRaisesItsSoundUpToTwelve) {
    struct Case { int stars; std::vector<int> points; std::vector<int> sounds; int total; };
    const Case cases[] = {
        {2, {5, 15}, {1, 2}, 20},
        {5, {5, 15, 25, 35, 45}, {1, 2, 3, 4, 5}, 125},
        {12, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 720},
        {15, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12, 12}, 1125},
    };
    GameStatus* status = vxCreate<GameStatus>();
    for (const Case& c : cases) {
        std::vector<int> points, sounds;
        int total = 0;
        for (int i = 1; i <= c.stars; ++i) {
            points.push_back(StarBoard::pointsOfStar(i));
            sounds.push_back(StarBoard::soundOfStar(i));
            total += StarBoard::pointsOfStar(i);
        }
        if (!c.points.empty()) EXPECT_EQ(points, c.points);
        EXPECT_EQ(sounds, c.sounds) << c.stars << " stars";
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(status->calculuateScore(c.stars), c.total) << "the flying points add up to the group's score";
    }
}

TEST(StarBoardTest, DropPlanLetsStarsFallIntoGapsAndArmsTwoFramesPerCell) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
        int moving;
        int frames;  // until the last star lands
    };
    const Case cases[] = {
        {{"1..", "...", "2.."}, {"...", "1..", "2.."}, 1, 2},
        {{"1..", "2..", "..."}, {"...", "1..", "2.."}, 2, 2},
        {{"3..", "...", "..."}, {"...", "...", "3.."}, 1, 4},
        {{"1.3", "2..", ".4."}, {"...", "1..", "243"}, 3, 4},
        {{"12.", "34.", "56."}, {"12.", "34.", "56."}, 0, 0},
    };
    for (const Case& c : cases) {
        StarBoard board = boardFromText(c.before);
        StarList moving;
        board.parpareDropToEmptySpace(moving);
        EXPECT_EQ(textOf(board), c.after);
        EXPECT_EQ(int(moving.size()), c.moving);
        EXPECT_EQ(framesToSettle(moving), c.frames);
    }
}

TEST(StarBoardTest, FindBottomSpaceAnswersTheRowAboveTheFirstStarBelow) {
    StarBoard board = boardFromText({"1...", "....", "2...", "...."});
    EXPECT_EQ(board.findBottomSpaceFrom({0, 3}), 2);
    EXPECT_EQ(board.findBottomSpaceFrom({0, 1}), 0);
    EXPECT_EQ(board.findBottomSpaceFrom({1, 3}), 0);
}

TEST(StarBoardTest, ShiftPlanClosesEmptyColumnsLeftWithOneSoundPerMovedColumn) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
        int sounds;
        int frames;
    };
    const Case cases[] = {
        // One empty column in the middle: both columns right of it move one left in one shift,
        // and every column index from the gap to n − 1 sounds once.
        {{"....", "....", "1.2.", "1.23"}, {"....", "....", "12..", "123."}, 2, 2},
        {{"....", "....", "....", ".1.2"}, {"....", "....", "....", "12.."}, 3, 4},
        {{"....", "....", "....", "1..2"}, {"....", "....", "....", "12.."}, 2, 4},
        {{"....", "....", "....", "1234"}, {"....", "....", "....", "1234"}, 0, 0},
    };
    for (const Case& c : cases) {
        StarBoard board = boardFromText(c.before);
        StarList moving;
        EXPECT_EQ(board.parpareMoveToLeftEmptySpace(moving), c.sounds) << c.before[3];
        EXPECT_EQ(textOf(board), c.after);
        EXPECT_EQ(framesToSettle(moving), c.frames);
    }
}

TEST(StarBoardTest, MoveCheckSeesPairsAcrossGapsAndStopsAtEmptyColumns) {
    struct Case { std::vector<std::string> rows; bool complete; };
    const Case cases[] = {
        {{"...", "...", "12."}, true},
        {{"...", "1..", "1.."}, false},                  // a vertical pair
        {{"...", "...", "211"}, false},               // a horizontal pair
        {{"...", "1.1", "232"}, true},                // same colour with a gap between: no pair
        {{"...", "11.", "232"}, false},               // the only pair is horizontal, above other rows
        {{"...", "1.2", "2.1"}, true},                // an empty column ends the vertical pass
        {{"...", "...", "..."}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(boardFromText(c.rows).checkGameComplete(), c.complete) << c.rows[1] << "/" << c.rows[2];
}

TEST(StarBoardTest, UndoRestoresTheMapAndTheScore) {
    const std::vector<std::string> start = {"....", "....", "12..", "1134"};
    StarBoard board = boardFromText(start);
    GameStatus* status = vxCreate<GameStatus>();
    status->setScore(100);

    StarList group;
    board.selectGroupFrom(board.starAt({0, 1}), group);  // the three 1s at the left
    ASSERT_EQ(group.size(), 3u);
    const int added = status->calculuateScore(int(group.size()));
    status->setScore(status->score() + added);
    removeGroup(board, group);
    StarList moving;
    board.parpareDropToEmptySpace(moving);
    board.parpareMoveToLeftEmptySpace(moving);
    // Column 0 empties, the 2 falls, the columns close up to the left.
    EXPECT_EQ(textOf(board), (std::vector<std::string>{"....", "....", "....", "234."}));
    EXPECT_EQ(status->score(), 145);

    // Undo: the points go back, moved stars return to their cells, removed ones reappear.
    status->setScore(status->score() - added);
    EXPECT_EQ(board.restoreOldPositions(), 3);
    for (const Ref<StarBlock>& star : group) {
        star->reloadColor();
        board.setStar(star->position(), star.get());
    }
    EXPECT_EQ(textOf(board), start);
    EXPECT_EQ(status->score(), 100);
}

TEST(StarBoardTest, SavedMapHoldsEachStarsColourAtItsCellIndex) {
    StarBoard board = boardFromText({"...", "1..", "23."});
    uint8_t map[9];
    std::fill(std::begin(map), std::end(map), 7);
    board.fillMap(map);
    EXPECT_EQ(std::vector<uint8_t>(map, map + 9), (std::vector<uint8_t>{2, 3, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(StarBoardTest, LevelEndTakesTheLastStarAndTheBonusFallsWithEachStar) {
    StarBoard board = boardFromText({"...", "1..", "23."});
    GameStatus* status = vxCreate<GameStatus>();
    status->setBoardSize(10);
    std::vector<int> bonus = {status->calculateBonus(0)};
    for (int remaining = 1; board.count() > 0; ++remaining) {
        board.removeStar(board.lastStar()->position());
        bonus.push_back(status->calculateBonus(remaining));
    }
    EXPECT_EQ(bonus, (std::vector<int>{2000, 1980, 1920, 1820}));
}

TEST(StarBoardTest, CellsOutsideTheBoardHoldNothing) {
    StarBoard board = boardFromText({"11", "11"});
    for (const Location cell : {Location{-1, 0}, Location{2, 0}, Location{0, 2}, Location{0, -1}}) {
        EXPECT_EQ(board.starAt(cell), nullptr);
        board.setStar(cell, board.starAt({0, 0}));
    }
    EXPECT_EQ(board.count(), 4);
}
