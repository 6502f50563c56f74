// A star's sprites, moves, highlight hop and undo records on the real launch.

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/graphics/VXTextureAtlas.h"

// Glintor
#include "game/board/StarBlock.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

// The fixture builds a 10-cell geometry, a batch node on the star sheet's texture and a
// DelayedCalls group. Stars draw into that batch, so childrenCount counts their star and highlight
// sprites.
class StarBlockTest : public LaunchedGameTest {
protected:
    void SetUp() override {
        LaunchedGameTest::SetUp();
        geometry = StarPosition::positionWithBoardSize(10);
        VXSpriteFrame* frame = VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("star-10-0.png");
        ASSERT_NE(frame, nullptr) << "the sprite sheet is loaded at launch";
        batch = VXSpriteBatchNode::batchNodeWithTexture(frame->texture());
        scene->addChild(batch.get());
        calls = DelayedCalls::group();
    }
    // Calls and batch are released before the base shutDown, while the launched game still exists.
    void shutDown() override {
        calls = nullptr;
        batch = nullptr;
        LaunchedGameTest::shutDown();
    }

    // The star gets the fixture's DelayedCalls before updateColor gives it a colour and a sprite.
    Ref<StarBlock> dealt(Location cell, int color) {
        Ref<StarBlock> star = StarBlock::starAt(cell, geometry.get(), batch.get());
        star->setDelayedCalls(calls.get());
        star->updateColor(color);
        return star;
    }

    Ref<StarPosition> geometry;
    Ref<VXSpriteBatchNode> batch;
    Ref<DelayedCalls> calls;
};

TEST_F(StarBlockTest, ADealtStarFallsInFromAboveTheScreen) {
    Ref<StarBlock> star = StarBlock::starAt({2, 3}, geometry.get(), batch.get());
    // With the init flag and a fall time set, updateColor starts the sprite at y 530 and clears
    // the flag. After 40 frames it rests in cell (2,3): 16 + 2·32 = 80, 56 + 3·32 = 152.
    star->setIsInit(true);
    star->setInitFallingTime(0.5f);
    star->updateColor(3);
    ASSERT_NE(star->image(), nullptr);
    EXPECT_EQ(star->image()->position(), (CGPoint{80, 530}));
    EXPECT_FALSE(star->isInit());
    frames(40);
    EXPECT_EQ(star->image()->position(), (CGPoint{80, 152}));
    EXPECT_FALSE(star->isBeingDestory());
}

TEST_F(StarBlockTest, RecolouringReplacesTheSpriteAndZeroHidesIt) {
    Ref<StarBlock> star = dealt({0, 0}, 1);
    EXPECT_EQ(batch->childrenCount(), 1u);
    star->updateColor(2);
    EXPECT_EQ(star->color(), 2);
    EXPECT_EQ(batch->childrenCount(), 1u);
    // Cell (0,0) sits at the board base, (16, 56); recolouring keeps one sprite in the batch.
    EXPECT_EQ(star->image()->position(), (CGPoint{16, 56}));
    star->updateColor(0);
    EXPECT_EQ(star->image(), nullptr);
    EXPECT_EQ(batch->childrenCount(), 0u);

    // A star that never had a colour can take colour 0 and still has no image.
    Ref<StarBlock> bare = StarBlock::starAt({0, 0}, geometry.get(), batch.get());
    bare->updateColor(0);
    EXPECT_EQ(bare->color(), 0);
    EXPECT_EQ(bare->image(), nullptr);
}

TEST_F(StarBlockTest, AMoveOfMinusThreeCellsIsSixFramesOfHalfACell) {
    Ref<StarBlock> star = dealt({0, 5}, 1);
    // Three cells are 96 points, taken in 16-point half-cell steps, so the move lasts 6 frames
    // down from row 5 at y 56 + 5·32 = 216.
    star->movePositionY(-3);
    std::vector<double> ys;
    while (!star->isMoveCompleted()) {
        star->move();
        ys.push_back(star->image()->position().y);
    }
    EXPECT_EQ(ys, (std::vector<double>{216 - 16, 216 - 32, 216 - 48, 216 - 64, 216 - 80, 216 - 96})) << "from row 5 at y 216";
    // Two cells to the right are 4 steps of +16 in x.
    star->movePositionX(2);
    EXPECT_EQ(star->movingCount(), 4);
    EXPECT_EQ(star->movingStep(), (CGPoint{16, 0}));
}

TEST_F(StarBlockTest, HighlightHopsATenthOfACellForOneTenthOfASecondAndIsAddedOnce) {
    Ref<StarBlock> star = dealt({1, 1}, 4);
    // A second highLight adds no sprite, so the batch holds the star plus one light.
    star->highLight();
    star->highLight();
    EXPECT_EQ(batch->childrenCount(), 2u) << "one highlight";
    ASSERT_NE(star->light(), nullptr);
    // The hop is 3.2, a tenth of the 32-point cell, above row 1 at y 88. It is still up after 5
    // frames and down after 7.
    EXPECT_DOUBLE_EQ(star->image()->position().y, 88 + 3.2);
    EXPECT_DOUBLE_EQ(star->light()->position().y, 88 + 3.2);
    frames(5);
    EXPECT_DOUBLE_EQ(star->image()->position().y, 88 + 3.2);
    frames(2);
    EXPECT_DOUBLE_EQ(star->image()->position().y, 88);
    star->unHightLight();
    EXPECT_EQ(star->light(), nullptr);
    EXPECT_EQ(batch->childrenCount(), 1u);
}

TEST_F(StarBlockTest, UndoRecordsPutBackTheCellAndTheColour) {
    Ref<StarBlock> star = dealt({4, 4}, 5);
    EXPECT_FALSE(star->hasOldPosition()) << "a star that did not move";
    EXPECT_EQ(star->position().y, 4);
    star->savePosition();
    star->setPosition({4, 1});
    EXPECT_TRUE(star->hasOldPosition());
    EXPECT_EQ(star->position().y, 4);
    // The colour is saved, then cleared. reloadColor brings back 5 and a sprite at cell (4,4): 16
    // + 4·32 = 144, 56 + 4·32 = 184.
    star->saveColor();
    star->updateColor(0);
    star->reloadColor();
    EXPECT_EQ(star->color(), 5);
    ASSERT_NE(star->image(), nullptr);
    EXPECT_EQ(star->image()->position(), (CGPoint{144, 184})) << "straight back in its cell";
}

}  // namespace
