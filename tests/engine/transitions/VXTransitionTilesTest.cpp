// The grid transitions: their grids, the same turn-off order at every run, the game's random
// sequence untouched, and each grid switched off once the scene is handed over.

// STD
#include <cstdlib>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/effects/VXGrid3D.h"
#include "engine/effects/VXTiledGrid3D.h"
#include "engine/transitions/VXTransitionPageTurn.h"
#include "engine/transitions/VXTransitionTiles.h"
#include "tests/support/DirectorViewTest.h"

namespace {

// The 320 × 480 window gives the grid sizes checked below; each test starts its own transitions
// through begin.
class VXTransitionTilesTest : public DirectorViewTest {
protected:
    /// Runs a new scene, then replaces it by transition made for a second one; answers the first.
    template <class Make>
    VXScene* begin(Make make) {
        VXScene* out = VXScene::node();
        director->runWithScene(out);
        frame();
        // After this second frame the transition is the running scene, so callers can step it
        // straight away.
        director->replaceScene(make(VXScene::node()));
        frame();
        return out;
    }

    /// Which tiles of grid are off (all corners zero), tile number by tile number.
    static std::vector<bool> tilesOff(VXTiledGrid3D* grid) {
        std::vector<bool> off;
        const CGSize size = grid->gridSize();
        for (double i = 0; i < size.width; ++i) {
            for (double j = 0; j < size.height; ++j) {
                const _vxQuad3 q = grid->tile({i, j});
                off.push_back(q.tr.x == 0 && q.tr.y == 0 && q.bl.x == 0 && q.bl.y == 0);
            }
        }
        return off;
    }
};

TEST_F(VXTransitionTilesTest, TheTileGridFollowsTheWindowsAspect) {
    EXPECT_EQ(vxTransitionTileGrid().width, 8);  // 12 × 0.6667 = 8.0 in single precision
    EXPECT_EQ(vxTransitionTileGrid().height, 12);
}

TEST_F(VXTransitionTilesTest, TurningOffTakesTheSameOrderAtEveryRunAndLeavesTheGamesDealAlone) {
    // The two values drawn right after seeding 31 are noted, then the seed is set again, so the
    // check at the end shows whether the transitions drew from random() in between.
    srandom(31);
    const long expected[] = {random(), random()};
    srandom(31);
    std::vector<std::vector<bool>> runs;
    for (int run = 0; run < 2; ++run) {
        VXScene* out = begin([](VXScene* in) { return VXTransitionTurnOffTiles::transitionWithDuration(0.5, in); });
        // Fifteen frames into a 0.5 s transition is about half-way, so some tiles are off and
        // others are not.
        frames(15);
        auto* grid = dynamic_cast<VXTiledGrid3D*>(out->grid());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->gridSize().width, 8);
        EXPECT_TRUE(grid->active());
        runs.push_back(tilesOff(grid));
        frames(25);
        EXPECT_FALSE(director->runningScene()->isTransitionScene());
        // By the 40th frame the 0.5 s transition, about 30 frames, has handed over.
        EXPECT_FALSE(grid->active()) << "switched off before the hand-over";
    }
    EXPECT_EQ(runs[0], runs[1]);
    const size_t off = std::count(runs[0].begin(), runs[0].end(), true);
    // Of the 96 tiles, half-way must show more than 20 and fewer than 76 off; this rules out a
    // grid that switched all of its tiles together.
    EXPECT_GT(off, 20u);
    EXPECT_LT(off, 76u);
    // The same values after both runs mean the turn-off order left the game's random sequence
    // where the seed put it.
    for (long want : expected) EXPECT_EQ(random(), want);
}

TEST_F(VXTransitionTilesTest, FadeAndSplitTransitionsRunTheirGridsOnTheirNodes) {
    VXScene* out = begin([](VXScene* in) { return VXTransitionFadeUp::transitionWithDuration(0.5, in); });
    frames(10);
    auto* tiles = dynamic_cast<VXTiledGrid3D*>(out->grid());
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->gridSize().height, 12);
    // Finishes the fade so the next begin replaces a plain scene and not a transition still
    // running.
    frames(30);

    begin([](VXScene* in) { return VXTransitionSplitRows::transitionWithDuration(0.5, in); });
    // For the split, the grid is on the transition itself and not on the outgoing scene begin
    // returns, so the running scene is read instead.
    VXScene* transition = director->runningScene();
    ASSERT_TRUE(transition->isTransitionScene());
    frames(5);
    auto* rows = dynamic_cast<VXTiledGrid3D*>(transition->grid());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->gridSize().width, 1);
    EXPECT_EQ(rows->gridSize().height, 3);
    frames(30);
    EXPECT_FALSE(rows->active());
}

TEST_F(VXTransitionTilesTest, APageTurnsOnAPortraitGridAndBackwardsCurlsTheIncomingSceneOnTop) {
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        VXScene* in = VXScene::node();
        VXScene* out = VXScene::node();
        director->runWithScene(out);
        frame();
        VXTransitionPageTurn* turn = VXTransitionPageTurn::transitionWithDuration(0.5, in, backwards);
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->isInSceneOnTop(), backwards);
        director->replaceScene(turn);
        frames(5);
        // Forwards, the outgoing scene carries the curling grid; backwards, the incoming one does,
        // and it is drawn on top.
        auto* grid = dynamic_cast<VXGrid3D*>((backwards ? in : out)->grid());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->gridSize().width, 12);
        EXPECT_EQ(grid->gridSize().height, 16);
        EXPECT_TRUE((backwards ? in : out)->visible());
        // Together with the first 5 frames this is 45, past the roughly 30 frames of a 0.5 s turn.
        frames(40);
        EXPECT_EQ(director->runningScene(), in);
        EXPECT_FALSE(grid->active());
    }
}

}  // namespace
