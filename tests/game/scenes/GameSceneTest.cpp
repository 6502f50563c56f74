// The game scene on the real director: its option panel, the new-game confirmation, the
// game-over and next-level panels, and what each writes to the save file; the option
// button ignored mid-move, a game left mid-move saved as before the move, every settled
// move written at once, the move that ends a level written before its level end, a resumed
// board with no move left ending by itself (resumable while its level end runs), a game
// left at any frame of the level end resumed with the bonus once, and the next level's
// board reusing the particle systems.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Platform
#include "platform/services/LeaderboardService.h"

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXParticleSystem.h"
#include "engine/base/VXArray.h"
#include "engine/base/VXAutoreleasePool.h"

// Glintor
#include "game/board/NormalBoardLayer.h"
#include "game/scenes/GameScene.h"
#include "game/services/GameCenterHelper.h"
#include "game/services/GameSaveFile.h"
#include "game/ui/OptionButton.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/scenes/ResumableGame.h"
#include "tests/support/AdPromptsAnswered.h"
#include "tests/support/DeviceParameters.h"

namespace {

/// The phone's centre, origin of every panel position.
constexpr double cx = 160, cy = 240;

/// No two neighbours of one colour; with a pair, the bottom-left two cells match and are the only move.
Map noMove(bool withPair = false) {
    Map map(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) map[size_t(y * kSide + x)] = uint8_t(1 + (x + 2 * y) % 5);
    if (withPair) map[0] = map[1];
    return map;
}

/// A label of the given text anywhere below node.
bool holdsLabel(VXNode* node, const std::string& text) {
    if (!node) return false;
    if (auto* label = dynamic_cast<VXLabelTTF*>(node); label && label->string() == text) return true;
    if (VXArray* children = node->children())
        for (uint64_t i = 0; i < children->count(); ++i)
            if (holdsLabel(static_cast<VXNode*>(children->objectAtIndex(i)), text)) return true;
    return false;
}

Map mapOf(const GameStatus& status) { return {status.starList(), status.starList() + kSide * kSide}; }

/// The particle systems anywhere below node.
std::set<VXParticleSystem*> particleSystemsBelow(VXNode* node) {
    std::set<VXParticleSystem*> systems;
    if (auto* system = dynamic_cast<VXParticleSystem*>(node)) systems.insert(system);
    if (VXArray* children = node->children())
        for (uint64_t i = 0; i < children->count(); ++i)
            systems.merge(particleSystemsBelow(static_cast<VXNode*>(children->objectAtIndex(i))));
    return systems;
}

/// A cell whose right neighbour has its colour.
std::optional<Location> pairOn(const GameStatus& status) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x + 1 < kSide; ++x)
            if (status.colorOf({x, y}) && status.colorOf({x, y}) == status.colorOf({x + 1, y})) return Location{x, y};
    return std::nullopt;
}

class GameSceneTest : public LaunchedGameTest {
protected:
    // With ads on the scene starts the privacy chain: a returning player sees no tracking
    // prompt over the taps.
    void SetUp() override {
        LaunchedGameTest::SetUp();
        answerAdPrompts(dataDirectory.path());
    }

    /// Saves a game of mode to resume (fixed palette 1 … 5), shows the game scene and runs
    /// until its board has been dealt and started.
    void resume(int mode, const Map& map, int32_t score = 0, int32_t level = 0) {
        ASSERT_TRUE(saveResumableGame(mode, map, score, level));
        app->director()->replaceScene(GameScene::scene());
        ASSERT_GT(framesUntil([] { return GameScene::sceneOnStage() != nullptr; }), 0);
        game = GameScene::sceneOnStage();
        ASSERT_GT(framesUntil([&] { return game->currentGame()->isTouchEnabled(); }), 0);
    }
    /// resume(), then frames until the option button has flown in and the board settled.
    void resumeSettled(int mode, const Map& map, int32_t score = 0) {
        resume(mode, map, score);
        ASSERT_GT(framesUntil([&] { return game->optionButton()->isEnable() && game->isBoardSettled(); }), 0);
    }
    static Ref<GameStatus> saved() { return GameSaveFile::loadFile(GameSaveFile::kBaseName); }
    void openOptionPanel() {
        tapGL(game->optionButton()->position());
        frame();
        ASSERT_TRUE(holdsLabel(game->panel(), "Main Menu"));
    }
    /// Taps the panel button at (cx, cy + dy) and lets a frame pass.
    void pressAt(double dx, double dy) {
        tapGL({cx + dx, cy + dy});
        frame();
    }
    bool isLeaving() const {
        VXScene* next = app->director()->runningScene();
        return next && next->isTransitionScene();
    }
    /// The cross-fade to the title scene runs to its end (the director is not torn down mid-way).
    void expectLeft() {
        EXPECT_TRUE(isLeaving());
        EXPECT_GT(framesUntil([&] { return !isLeaving(); }), 0);
        EXPECT_EQ(GameScene::sceneOnStage(), nullptr);
    }

    GameScene* game = nullptr;
};

TEST_F(GameSceneTest, OptionPanelButtonsSwitchAndReturn) {
    const struct {
        const char* name;
        double dy;
        const char* panelShows;  // a label of the newest panel after the tap, or null for none
        bool paused, soundOff, musicOff;
    } buttons[] = {
        {"Sound On", 0, "Sound Off", true, true, false},
        {"Music On", -60, "Music Off", true, false, true},
        {"New Game", 60, "Start a New Game", true, false, false},
        {"Return", -120, nullptr, false, false, false},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.name);
        resumeSettled(kClassic, stripes());
        SoundEffect::sharedSoundEffect()->setIsSoundEffectOff(false);
        SoundEffect::sharedSoundEffect()->setIsMusicOff(false);
        openOptionPanel();
        EXPECT_TRUE(game->currentGame()->isPause());
        EXPECT_FALSE(game->optionButton()->isEnable()) << "down while the panel shows";
        pressAt(0, button.dy);
        if (button.panelShows)
            EXPECT_TRUE(holdsLabel(game->panel(), button.panelShows));
        else
            EXPECT_EQ(game->panel(), nullptr);
        EXPECT_EQ(game->currentGame()->isPause(), button.paused);
        EXPECT_EQ(SoundEffect::sharedSoundEffect()->isSoundEffectOff(), button.soundOff);
        EXPECT_EQ(SoundEffect::sharedSoundEffect()->isMusicOff(), button.musicOff);
        EXPECT_FALSE(isLeaving());
    }
}

TEST_F(GameSceneTest, MainMenuSavesTheBoardOnScreenAndLeaves) {
    resumeSettled(kClassic, stripes());
    removeGroupAt(game->currentGame(), {0, 0});
    ASSERT_GT(framesUntil([&] { return game->isBoardSettled(); }), 0);
    game->currentGame()->saveGame();
    const Map onScreen = mapOf(*game->status());
    openOptionPanel();
    pressAt(0, 120);
    expectLeft();
    const Ref<GameStatus> file = saved();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isResume());
    EXPECT_EQ(mapOf(*file), onScreen);
    EXPECT_EQ(file->score(), 5 * 20 * 20);
}

TEST_F(GameSceneTest, NewGameConfirmedDealsAFreshGameAndRefusedGoesBackToTheOptions) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "YES" : "NO");
        resumeSettled(kClassic, stripes(), 700);
        BoardLayer* before = game->currentGame();
        openOptionPanel();
        pressAt(0, 60);
        pressAt(yes ? -70 : 70, -30);
        const Ref<GameStatus> file = saved();
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->isResume()) << "the resume flag stays set";
        if (yes) {
            EXPECT_EQ(game->panel(), nullptr);
            EXPECT_NE(game->currentGame(), before);
            EXPECT_FALSE(game->currentGame()->isPause());
            EXPECT_EQ(file->score(), 0);
            EXPECT_NE(mapOf(*file), stripes()) << "the new deal is written";
        } else {
            EXPECT_TRUE(holdsLabel(game->panel(), "Main Menu"));
            EXPECT_EQ(game->currentGame(), before);
            EXPECT_TRUE(game->currentGame()->isPause());
            EXPECT_EQ(file->score(), 700);
            EXPECT_EQ(mapOf(*file), stripes());
        }
    }
}

TEST_F(GameSceneTest, TheLastMoveEndsInTheGameOverOrTheNextLevelPanel) {
    const struct {
        const char* name;
        int32_t score;  // before the last pair (20 points) and the bonus; level 1's target is 1000
        bool over;
    } endings[] = {
        {"above the target", 5000, false},
        {"below the target", 0, true},  // last: its Okay leaves the scene
    };
    const std::string classic = GameCenterHelper::leaderboardIdentifier(kClassic);
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        resumeSettled(kClassic, noMove(true), ending.score);
        removeGroupAt(game->currentGame(), {0, 0});
        ASSERT_GT(framesUntil([&] { return holdsLabel(game->panel(), "Okay"); }, 3000), 0);
        const int32_t final = game->status()->score();
        EXPECT_EQ(final, ending.score + 20) << "no bonus with 98 stars left";
        EXPECT_FALSE(game->optionButton()->isEnable());
        frames(5);  // the leaderboard's completions
        const auto& best = platform::LeaderboardService::shared().scores();
        const Ref<GameStatus> file = saved();
        ASSERT_NE(file, nullptr);
        if (ending.over) {
            EXPECT_FALSE(file->isResume()) << "game over leaves nothing to resume";
            EXPECT_EQ(file->score(), final);
            ASSERT_TRUE(best.contains(classic));
            EXPECT_EQ(best.at(classic), final);
            pressAt(0, -20);  // Okay
            expectLeft();
        } else {
            pressAt(0, -20);  // Okay
            EXPECT_EQ(game->panel(), nullptr);
            const Ref<GameStatus> next = saved();
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(next->isResume());
            EXPECT_EQ(next->level(), 1);
            EXPECT_EQ(next->score(), final);
            EXPECT_EQ(game->status()->level(), 1);
        }
    }
}

TEST_F(GameSceneTest, TheNextLevelsBoardReusesTheParticleSystemsOfTheLastOne) {
    resumeSettled(kClassic, noMove(true), 5000);
    std::set<VXParticleSystem*> lastBoard;
    {
        VXAutoreleasePool made;  // as the run loop's pass would: then only their owners hold them
        removeGroupAt(game->currentGame(), {0, 0});
        frame();
        lastBoard = particleSystemsBelow(game->currentGame());
    }
    ASSERT_FALSE(lastBoard.empty());
    ASSERT_GT(framesUntil([&] { return holdsLabel(game->panel(), "Okay"); }, 3000), 0);
    pressAt(0, -20);  // Okay: the next level
    ASSERT_GT(framesUntil([&] { return game->isBoardSettled(); }), 0);
    const std::optional<Location> pair = pairOn(*game->status());
    ASSERT_TRUE(pair);

    removeGroupAt(game->currentGame(), *pair);
    frame();
    std::set<VXParticleSystem*> reused;
    for (VXParticleSystem* system : particleSystemsBelow(game->currentGame()))
        if (lastBoard.contains(system)) reused.insert(system);
    EXPECT_FALSE(reused.empty());
}

TEST_F(GameSceneTest, TheOptionButtonIsIgnoredWhileTheBoardMoves) {
    resumeSettled(kClassic, stripes());
    removeGroupAt(game->currentGame(), {0, 0});
    frame();
    ASSERT_FALSE(game->isBoardSettled());
    game->onClickOptionButton();
    EXPECT_EQ(game->panel(), nullptr);
    EXPECT_FALSE(game->currentGame()->isPause());
    ASSERT_GT(framesUntil([&] { return game->isBoardSettled(); }), 0);
    game->onClickOptionButton();
    EXPECT_NE(game->panel(), nullptr);
}

TEST_F(GameSceneTest, EachSettledMoveIsWrittenAndLeavingMidMoveSavesTheGameBeforeIt) {
    for (const int mode : {kClassic, kEndless}) {
        SCOPED_TRACE(mode);
        resumeSettled(mode, stripes());
        removeGroupAt(game->currentGame(), {0, 0});
        frames(3);
        ASSERT_FALSE(game->isBoardSettled());
        EXPECT_GT(game->status()->score(), 0) << "the points count from the removal's start";
        game->saveGame();  // the window closed mid-removal
        Ref<GameStatus> file = saved();
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->score(), 0);
        EXPECT_EQ(mapOf(*file), stripes());

        ASSERT_GT(framesUntil([&] { return game->isBoardSettled(); }), 0);
        frame();
        file = saved();
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->isResume());
        EXPECT_EQ(file->score(), 5 * 20 * 20) << "written when the move settled, without leaving";
        EXPECT_EQ(mapOf(*file), mapOf(*game->status()));
        EXPECT_NE(mapOf(*file), stripes());
    }
}

TEST_F(GameSceneTest, AResumedBoardWithNoMoveEndsWithoutATapAndStaysResumableWhileItsLevelEndRuns) {
    const struct {
        const char* name;
        int mode;
        int32_t score;
        bool over;
    } cases[] = {
        {"Classic below the target", kClassic, 0, true},
        {"Classic above the target", kClassic, 5000, false},
        {"Endless", kEndless, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resume(c.mode, noMove(), c.score);
        ASSERT_GT(framesUntil([&] { return game->isLevelEnding(); }), 0);
        EXPECT_LE(framesUntil([&] { return game->isLevelEnding(); }), 2) << "at once, without a tap";
        frames(20);  // into the count
        game->saveGame();
        Ref<GameStatus> file = saved();
        ASSERT_NE(file, nullptr);
        // A Classic level end plays again at the next launch; an Endless game is over.
        EXPECT_EQ(file->isResume(), c.mode == kClassic);
        EXPECT_EQ(file->score(), c.score);
        EXPECT_EQ(mapOf(*file), noMove());

        ASSERT_GT(framesUntil([&] { return holdsLabel(game->panel(), "Okay"); }, 3000), 0);
        EXPECT_EQ(game->status()->isResume(), !c.over);
    }
}

/// The bottom row 1122345… with nothing above: removing the pair at (0, 0) leaves eight
/// stars and no move, and a bonus of 2000 - 20·8² = 720.
Map lastPairOnARow() {
    Map map(kSide * kSide);
    const uint8_t row[kSide] = {1, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    std::copy(row, row + kSide, map.begin());
    return map;
}

// A process killed (what is on disk) or the window closed (a save, then what is on disk) at
// any frame from the last move to the next level's panel: the game as before the move while
// the move runs, then the finished board, resumable; resumed, it plays its level end again
// and reaches the next level with the bonus counted once.
TEST_F(GameSceneTest, LeavingAtAnyFrameOfTheLevelEndKeepsTheLastMoveAndTheBonusOnce) {
    const Map before = lastPairOnARow();
    Map finished(kSide * kSide);
    const uint8_t row[] = {2, 3, 4, 5, 1, 2, 3, 4};
    std::copy(std::begin(row), std::end(row), finished.begin());
    constexpr int32_t kScore = 5000, kAfterMove = kScore + 20, kBonus = 720;

    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "window closed" : "process killed");
        resumeSettled(kClassic, before, kScore);
        removeGroupAt(game->currentGame(), {0, 0});
        int at = 0, endingFrames = 0;
        do {
            if (close) game->saveGame();
            const Ref<GameStatus> file = saved();
            ASSERT_NE(file, nullptr) << "frame " << at;
            EXPECT_TRUE(file->isResume()) << "frame " << at;
            EXPECT_EQ(file->level(), 0) << "frame " << at;
            if (game->isLevelEnding()) {
                ++endingFrames;
                EXPECT_EQ(mapOf(*file), finished) << "frame " << at;
                EXPECT_EQ(file->score(), kAfterMove) << "frame " << at;
            } else {
                EXPECT_EQ(mapOf(*file), before) << "frame " << at << ": the move is in flight";
                EXPECT_EQ(file->score(), kScore) << "frame " << at;
            }
            ++at;
            frame();
        } while (!holdsLabel(game->panel(), "Okay") && at < 3000);
        ASSERT_TRUE(holdsLabel(game->panel(), "Okay"));
        EXPECT_GT(endingFrames, 120) << "the table covers the whole level end";
        EXPECT_EQ(game->status()->score(), kAfterMove + kBonus);
    }

    // What every one of those frames left, resumed.
    resume(kClassic, finished, kAfterMove);
    ASSERT_GT(framesUntil([&] { return holdsLabel(game->panel(), "Okay"); }, 3000), 0);
    EXPECT_EQ(game->status()->score(), kAfterMove + kBonus);
    pressAt(0, -20);  // Okay
    const Ref<GameStatus> next = saved();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isResume());
    EXPECT_EQ(next->level(), 1);
    EXPECT_EQ(next->score(), kAfterMove + kBonus);
}

/// The completed banner of a resumed Classic game already at its target, on each device.
class GameSceneBannerTest : public GameSceneTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        launch(GetParam().c_str());
        answerAdPrompts(dataDirectory.path());
    }
};

TEST_P(GameSceneBannerTest, TheCompletedBannerRisesByTheBottomShiftAndTheBottomBannerLeavesUnlessTheScreenIsLong) {
    // The completed banner rises to 20 points (32 on a tablet) above the bottom shift, which is
    // 62.5 on a phone (38 on a tablet) where the screen is longer than 2:1 and 0 elsewhere, and
    // at least so far that its whole art (50 points high, 100 on a tablet) is 4 points clear of
    // the bottom edge; the bottom banner slides 70 points below it except on the phones longer
    // than 320 × 480.
    const struct {
        const char* device;
        double completedY;
        double bottomBannerY;
    } cases[] = {
        {"phone", 29, -70}, {"phone-retina", 29, -70}, {"tall-phone", 29, 0},
        {"long-phone", 82, 0}, {"tablet", 54, -70}, {"tablet-retina", 54, -70},
    };
    const auto expected = std::find_if(std::begin(cases), std::end(cases), [](const auto& c) { return c.device == GetParam(); });
    ASSERT_NE(expected, std::end(cases));
    resume(kClassic, stripes(), 1000000);
    auto* board = dynamic_cast<NormalBoardLayer*>(game->currentGame());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->isShowedLevelCompleted());
    frames(90);  // both slides take at most a second
    VXSprite* completed = board->targetCompletedSprite();
    ASSERT_NE(completed, nullptr);
    const double bottomEdge = completed->position().y - completed->contentSize().height / 2;
    SCOPED_TRACE(testing::Message() << "completed banner " << completed->contentSize().width << "x"
                                    << completed->contentSize().height << " at y " << completed->position().y
                                    << ", bottom edge " << bottomEdge);
    EXPECT_EQ(completed->position(), (CGPoint{app->director()->winSize().width / 2, expected->completedY}));
    EXPECT_EQ(board->bottomBannerLayer()->position(), (CGPoint{0, expected->bottomBannerY}));
}

INSTANTIATE_TEST_SUITE_P(, GameSceneBannerTest, testing::ValuesIn(deviceProfileNames()), deviceTestName);

}  // namespace
