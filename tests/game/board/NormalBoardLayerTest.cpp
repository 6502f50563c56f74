// The Classic board stepped frame by frame on the launch's real director, GL view and
// manual clock, with every sound number it asks for recorded.

// STD
#include <algorithm>
#include <set>

// Vexel
#include "engine/graphics/VXParticleSystem.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"

// Glintor
#include "game/board/GameStatus.h"
#include "game/board/NormalBoardLayer.h"
#include "game/board/StarPosition.h"
#include "tests/game/board/BoardTestHelpers.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using board_test::RecordingDelegate;

/// A 10 × 10 map from rows written bottom first ('.' empty); unwritten rows are empty.
std::vector<uint8_t> mapFromRows(const std::vector<std::string>& bottomFirst) {
    // The map is 10 × 10 with index y × 10 + x, so row 0 is the bottom row. Each digit is a colour
    // number, and characters past the tenth are ignored.
    std::vector<uint8_t> map(100, 0);
    for (size_t y = 0; y < bottomFirst.size(); ++y)
        for (size_t x = 0; x < bottomFirst[y].size() && x < 10; ++x)
            if (bottomFirst[y][x] != '.') map[y * 10 + x] = uint8_t(bottomFirst[y][x] - '0');
    return map;
}

// Fixture based on LaunchedGameTest, which provides frames, framesUntil, the recorded sounds, the
// scene and taps.
class NormalBoardLayerTest : public LaunchedGameTest {
protected:
    void shutDown() override {
        // The board is detached with cleanup before the launch shuts down, which also cancels its
        // pending delayed calls.
        if (board && board->parent()) board->removeFromParentAndCleanup(true);
        board = nullptr;
        LaunchedGameTest::shutDown();
    }

    /// A Classic board on map, in the running scene, dealt and started (stage machine ticking).
    void startBoard(const std::vector<std::string>& bottomFirst, int32_t score = 0, int32_t best = 0) {
        // The status is fixed at 10 × 10 with five colours; after reset the level is 0, so the
        // target is 1000.
        status = vxNew<GameStatus>();
        status->setBoardSize(10);
        status->setNumberOfColor(5);
        status->reset();
        status->setScore(score);
        status->setHighestScore(best);
        const std::vector<uint8_t> map = mapFromRows(bottomFirst);
        // createGame deals from the status map, so the map must be installed first.
        status->updataMap(map.data());
        board = NormalBoardLayer::node();
        board->setStatus(status.get());
        board->setDelegate(&delegate);
        scene->addChild(board.get());
        board->createGame();
        // Deal after 1.0 s, start 1.0 s later, then the timers' first tick only starts their clocks.
        frames(int(2.0 / kFrame) + 3);
        ASSERT_TRUE(board->isTouchEnabled()) << "the game has started";
        // Clearing the sounds leaves each test only the sounds of its own moves.
        sounds.clear();
    }

    void removeGroupAt(Location cell) { LaunchedGameTest::removeGroupAt(board.get(), cell); }
    /// The draw calls that node's visit sends.
    static uint64_t drawsToVisit(VXNode* node) {
        // Flushing before the count is zeroed keeps earlier pending draws out, and flushing after
        // the visit counts the draws this visit left pending.
        glStateFlush();
        __vxNumberOfDraws = 0;
        node->visit();
        glStateFlush();
        return __vxNumberOfDraws;
    }

    Ref<GameStatus> status;
    Ref<NormalBoardLayer> board;
    RecordingDelegate delegate;
};

TEST_F(NormalBoardLayerTest, DealFallsInAfterOneSecondAndTouchesStartOneSecondLater) {
    status = vxNew<GameStatus>();
    status->setBoardSize(10);
    status->setNumberOfColor(5);
    status->reset();
    const std::vector<uint8_t> map = mapFromRows({"12", "3"});
    status->updataMap(map.data());
    board = NormalBoardLayer::node();
    board->setStatus(status.get());
    scene->addChild(board.get());
    board->createGame();
    EXPECT_EQ(status->targetScore(), 1000);
    // At 59 frames nothing has been dealt; by 61 frames the three stars are there, but touches
    // stay off until the start 62 frames later.
    frames(59);
    EXPECT_EQ(board->starBoard().count(), 0) << "nothing before 1.0 s";
    frames(2);
    EXPECT_EQ(board->starBoard().count(), 3);
    EXPECT_FALSE(board->isTouchEnabled());
    frames(62);
    EXPECT_TRUE(board->isTouchEnabled());
    EXPECT_NE(board->getChildByTag(BoardLayer::kStartupMessageTag), nullptr);
    frames(int(2.0 / kFrame));
    EXPECT_EQ(board->getChildByTag(BoardLayer::kStartupMessageTag), nullptr) << "the message goes after 4.0 s";
}

TEST_F(NormalBoardLayerTest, ATwoStarRemovalReturnsToIdleInTenFrames) {
    // The group at (1, 1) is the two 1s in the second row. The first tap selects them with sound
    // 101, and tapping the same group again confirms the removal.
    startBoard({"234355", "311"});
    board->selectGroupAt({1, 1});
    EXPECT_EQ(board->selectedGroup().size(), 2u);
    EXPECT_EQ(sounds, (std::vector<int>{101}));
    board->selectGroupAt({1, 1});
    EXPECT_EQ(board->gameStage(), kStageRemove);
    // 20 is 2² × 5.
    EXPECT_EQ(status->score(), 20) << "the points are added at the first star";
    EXPECT_EQ(board->starBoard().count(), 8);

    std::vector<int> stages;
    const int n = framesUntil([&] {
        stages.push_back(board->gameStage());
        return board->gameStage() == kStageIdle;
    });
    EXPECT_EQ(n, 10);
    EXPECT_EQ(stages, (std::vector<int>{1, 1, 10, 11, 12, 13, 20, 21, 30, 0}));
    // The shift plan sounds once for each column after the first empty one (7, 8, 9), stars or not.
    EXPECT_EQ(soundsOtherThanTheCounter(), (std::vector<int>{101, 101, 1, 2, 105, 105, 105}));
    EXPECT_TRUE(board->undoButton()->canUndoNow());
}

TEST_F(NormalBoardLayerTest, StarsAboveAVerticalPairHopThenDropTwoCellsInFourFrames) {
    // Column 0 holds 1, 1, 2, 3 from the bottom. Removing the vertical pair of 1s leaves the 3 at
    // (0, 3) to fall two cells to (0, 1).
    startBoard({"144", "1", "2", "3"});
    removeGroupAt({0, 0});
    const float cell = float(board->geometry()->offset());
    StarBlock* falling = board->starBoard().starAt({0, 3});
    ASSERT_NE(falling, nullptr);
    ASSERT_NE(falling->image(), nullptr);
    const double startY = falling->image()->position().y;

    frames(3);  // the second star goes
    EXPECT_EQ(board->gameStage(), kStageDropPlan);
    frame();  // planned: keys already moved
    EXPECT_EQ(board->starBoard().starAt({0, 1}), falling);
    frame();
    EXPECT_DOUBLE_EQ(falling->image()->position().y, startY + cell * 0.25) << "hop up a quarter cell";
    frame();
    EXPECT_DOUBLE_EQ(falling->image()->position().y, startY);
    sounds.clear();
    std::vector<double> ys;
    const int n = framesUntil([&] {
        ys.push_back(falling->image()->position().y);
        return board->gameStage() != kStageDrop;
    });
    EXPECT_EQ(n, 5) << "four moving frames and the frame that finds nothing moving";
    // Each frame moves the star half a cell.
    EXPECT_EQ(ys, (std::vector<double>{startY - cell / 2, startY - cell, startY - 1.5 * cell, startY - 2 * cell,
                                       startY - 2 * cell}));
    EXPECT_EQ(soundsOtherThanTheCounter(), (std::vector<int>{105, 105, 105, 105}));
    // Three more frames bring the board back to idle.
    EXPECT_EQ(framesUntil([&] { return board->gameStage() == kStageIdle; }), 3);
}

TEST_F(NormalBoardLayerTest, LevelEndCountsTheRemainingStarsDownTheBonusThenNextLevel) {
    // After the pair of 1s goes, 2, 3 and 4 have no partners, so the level ends with three stars
    // left.
    startBoard({"11234"});
    removeGroupAt({0, 0});
    ASSERT_EQ(framesUntil([&] { return !delegate.calls.empty(); }), 10 + 4) << "a shift of two cells takes 4 frames";
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"gameCompleted"}));
    EXPECT_FALSE(board->undoButton()->canUndoNow());

    std::vector<int> bonus;
    framesUntil([&] {
        if (board->getChildByTag(NormalBoardLayer::kLevelEndOverlayTag) && (bonus.empty() || bonus.back() != board->bonus()))
            bonus.push_back(board->bonus());
        return board->starBoard().count() == 0;
    });
    // The bonus starts at 2000 and drops to 2000 − r² × 20 as each star is counted off: r = 1
    // gives 1980, r = 2 gives 1920 and r = 3 gives 1820.
    EXPECT_EQ(bonus, (std::vector<int>{2000, 1980, 1920, 1820}));
    EXPECT_EQ(status->score(), 20 + 1820);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 12), 3) << "one count sound per star";

    // The counter catches up, then the end callback follows 1.5 s later.
    ASSERT_GT(framesUntil([&] { return board->currentScore() == status->score(); }), 0);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"gameCompleted"}));
    // 1.5 s plus an 8-frame margin.
    frames(int(1.5 / kFrame) + 8);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"gameCompleted", "nextLevel"}));
}

TEST_F(NormalBoardLayerTest, BelowTheTargetTheDelegateHearsBeginGameOverThenGameOver) {
    // Once the 1s go and the columns shift, the rows read 23232323 and 45454545, with no
    // neighbours alike. The 16 stars left give a bonus of 0, and 20 points is below the 1000
    // target.
    startBoard({"1123232323", "..45454545"});
    removeGroupAt({0, 0});
    ASSERT_GT(framesUntil([&] { return delegate.calls.size() == 2; }), 0);
    EXPECT_EQ(board->starBoard().count(), 0);
    EXPECT_EQ(board->bonus(), 0);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"gameCompleted", "beginGameOver"}));
    // gameOver comes between 1.4 s and 1.6 s after beginGameOver.
    frames(int(1.4 / kFrame));
    EXPECT_EQ(delegate.calls.size(), 2u);
    frames(int(0.2 / kFrame));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"gameCompleted", "beginGameOver", "gameOver"}));
}

TEST_F(NormalBoardLayerTest, ClearingTheBoardAddsTheFullBonusAtTheFirstTick) {
    // Clearing the whole board leaves r = 0, so the full 2000 arrives at once.
    startBoard({"11"});
    removeGroupAt({0, 0});
    ASSERT_GT(framesUntil([&] { return board->getChildByTag(NormalBoardLayer::kLevelEndOverlayTag) != nullptr; }), 0);
    EXPECT_EQ(status->score(), 20 + 2000);
    EXPECT_EQ(board->remainCount(), 0);
}

TEST_F(NormalBoardLayerTest, UndoPutsBackTheStarsTheCellsAndThePoints) {
    // Removing the 1s at (0, 0) and (1, 0) adds 20 points to the 300 already held.
    startBoard({"112344", "5"}, 300, 300);
    uint8_t before[100];
    std::copy_n(status->starList(), 100, before);
    removeGroupAt({0, 0});
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
    EXPECT_EQ(status->score(), 320);
    board->saveGame();
    EXPECT_EQ(status->starList()[0], 5) << "the 5 fell and its column shifted left";

    frames(40);  // the counter climbs to 320 and raises the best score
    EXPECT_EQ(board->currentScore(), 320);
    sounds.clear();
    board->undoButton()->setIsEnable(true);
    // The request is only recorded here; the next frame starts the undo and restores the score at
    // once.
    board->onClickUndoButton();
    EXPECT_EQ(board->gameStage(), kStageUndoRequested);
    frame();
    EXPECT_EQ(board->gameStage(), kStageUndoRunning);
    EXPECT_EQ(status->score(), 300);
    EXPECT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 6) << "the stars come back after 0.2 s";
    board->saveGame();
    // The saved map must match the one from before the move, byte for byte.
    EXPECT_TRUE(std::equal(before, before + 100, status->starList()));
    frames(30);
    EXPECT_EQ(board->currentScore(), 300) << "the counter counts back down";
    EXPECT_EQ(status->highestScore(), 320) << "the best score is not lowered";
    // 103 is the first sound after the undo.
    EXPECT_EQ(sounds.front(), 103);
}

TEST_F(NormalBoardLayerTest, UndoIsRefusedWhileStarsAreMoving) {
    startBoard({"112344", "5"});
    removeGroupAt({0, 0});
    // The undo is ignored during the removal, so the stage stays at remove.
    board->onClickUndoButton();
    EXPECT_EQ(board->gameStage(), kStageRemove);
}

TEST_F(NormalBoardLayerTest, ALoneStarClearsTheSelectionWithoutSound) {
    startBoard({"1123"});
    board->selectGroupAt({0, 0});
    ASSERT_EQ(board->selectedGroup().size(), 2u);
    // Tapping the lone 2 clears the selection without a sound.
    board->selectGroupAt({2, 0});
    EXPECT_TRUE(board->selectedGroup().empty());
    EXPECT_FALSE(board->starBoard().starAt({0, 0})->isGrouped());
    EXPECT_EQ(sounds, (std::vector<int>{101}));
    board->selectGroupAt({5, 5});  // an empty cell
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(NormalBoardLayerTest, FireworksStartWithTheFifthStar) {
    // All six 1s go as one group, and 6² × 5 = 180.
    startBoard({"1111112"});
    removeGroupAt({0, 0});
    framesUntil([&] { return board->gameStage() == kStageDropPlan; });
    const std::vector<int> heard = soundsOtherThanTheCounter();
    // Sound 106 comes between the per-star sounds from the fifth star on.
    EXPECT_EQ(heard, (std::vector<int>{101, 101, 1, 2, 3, 4, 106, 5, 106, 6}));
    EXPECT_EQ(status->score(), 180);
}

TEST_F(NormalBoardLayerTest, ExplosionsAndFireworksDrawInOneCallPerParticleTexture) {
    // Twenty stars in one group, so early effects finish while late ones are still running 90
    // frames in.
    startBoard({"1111111111", "1111111111"});
    removeGroupAt({0, 0});
    // Late stars still explode, late fireworks still rise, early ones have burst.
    frames(90);
    VXNode* effects = nullptr;
    std::set<VXTexture2D*> textures;
    // Finds the board child whose own children include particle systems, and collects those
    // systems' textures.
    for (VXObject* child : *board->children())
        if (VXArray* systems = static_cast<VXNode*>(child)->children())
            for (VXObject* node : *systems)
                if (auto* system = dynamic_cast<VXParticleSystem*>(node)) {
                    effects = static_cast<VXNode*>(child);
                    textures.insert(system->texture());
                }
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(textures.size(), 3u) << "explosions, rising heads and bursts";
    // One draw call per texture shows the particle systems are batched by texture.
    EXPECT_EQ(drawsToVisit(effects), textures.size());
}

TEST_F(NormalBoardLayerTest, TheLowerBannerDrawsItsImagesAndItsLabelsInOneCallEach) {
    startBoard({"11"});
    VXNode* banner = nullptr;
    // The banner is taken to be the board child with exactly six children.
    for (VXObject* child : *board->children())
        if (VXArray* items = static_cast<VXNode*>(child)->children(); items && items->count() == 6)
            banner = static_cast<VXNode*>(child);
    ASSERT_NE(banner, nullptr) << "three images and their three labels";
    // One call draws the three images and one draws the three labels.
    EXPECT_EQ(drawsToVisit(banner), 2u);
}

TEST_F(NormalBoardLayerTest, PauseStopsTheStageMachineButNotTheDelayedCalls) {
    startBoard({"112344", "5"});
    removeGroupAt({0, 0});
    board->pause(true);
    // Ten frames pass while paused, yet the stage stays at remove.
    frames(10);
    EXPECT_EQ(board->gameStage(), kStageRemove);
    board->pause(false);
    EXPECT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
}

TEST_F(NormalBoardLayerTest, CleanupCancelsTheDealAndStartSoNothingRunsOnARemovedBoard) {
    status = vxNew<GameStatus>();
    status->setBoardSize(10);
    status->setNumberOfColor(5);
    status->reset();
    status->generateBoardMapWithRandomColor(false);
    board = NormalBoardLayer::node();
    board->setStatus(status.get());
    scene->addChild(board.get());
    board->createGame();
    // createGame leaves the deal and the start pending as delayed calls, and
    // removeFromParentAndCleanup must cancel them.
    EXPECT_GT(board->delayedCalls()->pendingCount(), 0u);
    board->removeFromParentAndCleanup(true);
    EXPECT_EQ(board->delayedCalls()->pendingCount(), 0u);
    board = nullptr;
    frames(200);  // the deal and start would have been due
    EXPECT_TRUE(sounds.empty());
}

TEST_F(NormalBoardLayerTest, MapBytesOutsideTheColoursDealEmptyCells) {
    status = vxNew<GameStatus>();
    status->setBoardSize(10);
    status->setNumberOfColor(5);
    status->reset();
    std::vector<uint8_t> map = mapFromRows({"12"});
    // 10 and 255 lie outside colours 1 to 5, so those cells are dealt empty.
    map[2] = 10;
    map[3] = 255;
    status->updataMap(map.data());
    board = NormalBoardLayer::node();
    board->setStatus(status.get());
    scene->addChild(board.get());
    board->createGame();
    frames(int(1.0 / kFrame) + 2);
    EXPECT_EQ(board->starBoard().count(), 2);
    EXPECT_EQ(board->starBoard().starAt({2, 0}), nullptr);
}

TEST_F(NormalBoardLayerTest, TapsSelectAGroupMoveTheSelectionAndConfirmIt) {
    startBoard({"112344", "5"});
    const StarPosition* geometry = board->geometry();
    // Taps are given in GL coordinates at the cell centre taken from the board geometry.
    tapGL(geometry->getPosition({0, 0}));
    EXPECT_EQ(board->selectedGroup().size(), 2u);
    tapGL(geometry->getPosition({4, 0}));  // another group: selected in one tap
    ASSERT_EQ(board->selectedGroup().size(), 2u);
    EXPECT_EQ(board->selectedGroup().front()->position().x, 4);
    EXPECT_FALSE(board->starBoard().starAt({0, 0})->isGrouped());
    tapGL({100, 20});  // below the board: ignored
    EXPECT_EQ(board->selectedGroup().size(), 2u);
    // (5, 0) belongs to the selected pair of 4s, so this tap confirms the removal.
    tapGL(geometry->getPosition({5, 0}));
    EXPECT_EQ(board->gameStage(), kStageRemove);
    tapGL(geometry->getPosition({0, 0}));  // during the removal: dropped
    EXPECT_FALSE(board->starBoard().starAt({0, 0})->isGrouped());
    // Three selection sounds, then the first star's sound.
    EXPECT_EQ(sounds, (std::vector<int>{101, 101, 101, 1}));
}

TEST_F(NormalBoardLayerTest, ANewRecordSoundsOnceAndTheTargetShowsTheCompletedBanner) {
    // The removal takes the score from 990 past the 1000 target and past the best of 10. Sound 108
    // comes with the completed banner and 109 with the new record.
    startBoard({"11223344", "5"}, 990, 10);
    removeGroupAt({0, 0});
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 109), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 108), 1);
    EXPECT_TRUE(board->isShowedLevelCompleted());

    // After the shift, (1, 0) is one of the 2s; a second scoring move must not repeat either
    // sound.
    removeGroupAt({1, 0});
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 109), 1) << "at most once per board";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 108), 1);
}

TEST_F(NormalBoardLayerTest, UndoBelowTheTargetAgainHidesTheCompletedBanner) {
    // Undo takes the score from 1010 back to 990, below the target, and the banner must go again.
    startBoard({"112344", "5"}, 990, 990);
    removeGroupAt({0, 0});
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
    ASSERT_TRUE(board->isShowedLevelCompleted());
    board->onClickUndoButton();
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
    EXPECT_FALSE(board->isShowedLevelCompleted());
    EXPECT_EQ(status->score(), 990);
}

// boardDidSettle must come once when each move or undo ends, with the board already idle, and
// never from an idle board.
TEST_F(NormalBoardLayerTest, TheDelegateHearsTheBoardSettleOnceAfterEachMoveAndUndo) {
    /// The board's stage at each settle.
    struct SettleRecorder : RecordingDelegate {
        void boardDidSettle() override { stages.push_back(board->gameStage()); }
        const BoardLayer* board = nullptr;
        std::vector<int32_t> stages;
    } recorder;
    startBoard({"112344", "5"});
    recorder.board = board.get();
    board->setDelegate(&recorder);

    removeGroupAt({2, 0});  // a lone star: nothing moves
    frames(30);
    EXPECT_TRUE(recorder.stages.empty()) << "an idle board says nothing";
    removeGroupAt({0, 0});
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
    EXPECT_EQ(recorder.stages, (std::vector<int32_t>{kStageIdle})) << "once, as the move ends";

    board->undoButton()->setIsEnable(true);
    board->onClickUndoButton();
    ASSERT_GT(framesUntil([&] { return board->gameStage() == kStageIdle; }), 0);
    frames(30);
    EXPECT_EQ(recorder.stages, (std::vector<int32_t>{kStageIdle, kStageIdle})) << "the undo settles too";
}

TEST_F(NormalBoardLayerTest, AMoveThatEndsTheLevelDoesNotSettle) {
    struct SettleCounter : RecordingDelegate {
        void boardDidSettle() override { ++settles; }
        int settles = 0;
    } counter;
    // A move that ends the level reports gameCompleted instead of settling.
    startBoard({"11234"});
    board->setDelegate(&counter);
    removeGroupAt({0, 0});
    ASSERT_GT(framesUntil([&] { return !counter.calls.empty(); }), 0);
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"gameCompleted"}));
    frames(60);
    EXPECT_EQ(counter.settles, 0);
}

}  // namespace
