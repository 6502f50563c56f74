// The batch node: atlas indices after every add, reorder and remove (each descendant's
// index is its position, the order is the drawing order), growth, refusals, dirty
// tracking, and overlapping sprites drawn in z order with one draw call.

// STD
#include <functional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXPhysicsSprite.h"
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/VXSpriteFrame.h"
#include "engine/graphics/VXSpriteFrameCache.h"
#include "engine/base/VXFileUtils.h"
#include "platform/DeviceProfile.h"
#include "platform/ImageEncoder.h"
#include "platform/MainScreen.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/engine/graphics/SpriteTestSupport.h"
#include "tests/support/Paths.h"
#include "tests/support/RecordingGrid.h"

namespace {

using sprite_test::atlasOrder;
using sprite_test::drawingOrder;
using sprite_test::expectIndicesArePositions;
using sprite_test::SpriteGLTest;
using sprite_test::stripesTexture;

// Every test starts with a fresh batch over one four-stripe texture.
class VXSpriteBatchNodeTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        // Four 4 × 4 stripes side by side, red, green, blue and white, each picked out by the rect
        // in sprite().
        texture_ = stripesTexture({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}, 4, 4);
        // Default capacity, which GrowsByAThird shows to be 29.
        batch_ = VXSpriteBatchNode::batchNodeWithTexture(texture_);
    }
    /// A sprite of stripe (0 red, 1 green, 2 blue, 3 white) tagged tag.
    VXSprite* sprite(int64_t tag, int stripe = 3) {
        // Stripe n sits at x 4n, so the default stripe 3 is white. The tag is what atlasOrder and
        // drawingOrder print.
        VXSprite* s = VXSprite::spriteWithTexture(texture_, CGRectMake(4 * stripe, 0, 4, 4));
        s->setTag(tag);
        return s;
    }
    /// After a visit the atlas order is the drawing order and every quad is its sprite's.
    void expectSortedAndDrawn() {
        // Sorting happens on a visit: ChildrenOfASpriteGoBeforeOrAfterItByZ shows the atlas order
        // changing only after one.
        batch_->visit();
        std::string expected;
        // expected receives the tags in drawing order.
        drawingOrder(batch_, true, &expected);
        EXPECT_EQ(atlasOrder(batch_), expected);
        expectIndicesArePositions(batch_);
        const _vxV3F_C4B_T2F_Quad* quads = batch_->textureAtlas()->quadsForReading();
        // Spot-checks two fields of each atlas quad against the sprite at the same descendant
        // position.
        for (uint64_t i = 0; i < batch_->descendants()->count(); ++i) {
            const _vxV3F_C4B_T2F_Quad q = static_cast<VXSprite*>(batch_->descendants()->objectAtIndex(i))->quad();
            EXPECT_EQ(quads[i].tr.texCoords.u, q.tr.texCoords.u) << i;
            EXPECT_EQ(quads[i].bl.vertices.x, q.bl.vertices.x) << i;
        }
    }

    VXTexture2D* texture_ = nullptr;
    Ref<VXSpriteBatchNode> batch_;
};

TEST_F(VXSpriteBatchNodeTest, ChildrenOfASpriteGoBeforeOrAfterItByZ) {
    VXSprite* a = sprite(1);
    a->addChild(sprite(2), -1);
    a->addChild(sprite(3), 1);
    // Before any visit the atlas is in arrival order, with the children after their parent.
    batch_->addChild(a);
    EXPECT_EQ(atlasOrder(batch_), "1 2 3");
    expectIndicesArePositions(batch_);
    expectSortedAndDrawn();
    // After the visit the z −1 child precedes its parent and the z 1 child follows it.
    EXPECT_EQ(atlasOrder(batch_), "2 1 3");
}

TEST_F(VXSpriteBatchNodeTest, EveryEditKeepsIndicesAndDrawingOrder) {
    // Each step edits the tree; after each, the atlas follows the drawing order.
    VXSprite* nodes[10] = {};
    // nodes[0] stays null, so that tags 1…9 index the array directly.
    for (int i = 1; i < 10; ++i) nodes[i] = sprite(i);
    struct Step { const char* what; std::function<void()> edit; const char* order; };
    // Traced: 3 at z −1 precedes 1 and 2 at z 0. 4 at z −2 goes before its parent 1, and 6 at z −1
    // before its parent 5. Raising 3 to z 5 moves it last. 7, with children at −3 and 2 and added
    // at z 1, lands between 2 (z 0) and 3 (z 5).
    const Step steps[] = {
        {"add three", [&] { batch_->addChild(nodes[1], 0); batch_->addChild(nodes[2], 0); batch_->addChild(nodes[3], -1); }, "3 1 2"},
        {"child before parent", [&] { nodes[1]->addChild(nodes[4], -2); }, "3 4 1 2"},
        {"child after parent", [&] { nodes[1]->addChild(nodes[5], 3); }, "3 4 1 5 2"},
        {"grandchild", [&] { nodes[5]->addChild(nodes[6], -1); }, "3 4 1 6 5 2"},
        {"reorder top level", [&] { batch_->reorderChild(nodes[3], 5); }, "4 1 6 5 2 3"},
        {"reorder inside a sprite", [&] { nodes[1]->reorderChild(nodes[4], 7); }, "1 6 5 4 2 3"},
        {"remove subtree", [&] { batch_->removeChild(nodes[1], true); }, "2 3"},
        {"subtree added whole", [&] { nodes[7]->addChild(nodes[8], -3); nodes[7]->addChild(nodes[9], 2); batch_->addChild(nodes[7], 1); }, "2 8 7 9 3"},
        {"remove one child", [&] { nodes[7]->removeChild(nodes[8], true); }, "2 7 9 3"},
        {"remove all", [&] { batch_->removeAllChildrenWithCleanup(true); }, ""},
    };
    // Each step is checked before a visit, for indices only, and after one, for the full order.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        expectIndicesArePositions(batch_);
        expectSortedAndDrawn();
        EXPECT_EQ(atlasOrder(batch_), step.order);
    }
    // Every node, including those removed with earlier subtrees, ends up detached from the batch.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(nodes[i]->batchNode(), nullptr) << i;
}

TEST_F(VXSpriteBatchNodeTest, RemovingASubtreeShiftsLaterIndicesByItsSize) {
    batch_->addChild(sprite(1));
    VXSprite* parent = sprite(2);
    parent->addChild(sprite(3));
    parent->addChild(sprite(4));
    batch_->addChild(parent);
    VXSprite* last = sprite(5);
    batch_->addChild(last);
    // Indices 0…4 hold tags 1…5, with the parent's two children directly after it.
    EXPECT_EQ(last->atlasIndex(), 4u);
    batch_->removeChild(parent, true);
    // Removing the three-quad subtree moves the last sprite from index 4 to index 1 and leaves two
    // quads.
    EXPECT_EQ(last->atlasIndex(), 1u);
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 2u);
    EXPECT_EQ(parent->atlasIndex(), kVXSpriteIndexNotInitialized);
    expectIndicesArePositions(batch_);
}

TEST_F(VXSpriteBatchNodeTest, GrowsByAThird) {
    // The capacity starts at 0, so the first add must grow it.
    VXSpriteBatchNode* batch = VXSpriteBatchNode::batchNodeWithTexture(texture_, 0);
    std::vector<uint64_t> capacities;
    for (int i = 0; i < 9; ++i) {
        batch->addChild(sprite(0));
        // A capacity is recorded only when it changes.
        if (capacities.empty() || capacities.back() != batch->textureAtlas()->capacity())
            capacities.push_back(batch->textureAtlas()->capacity());
    }
    // Each step matches (capacity + 1) · 4 / 3 rounded down: 0 → 1 → 2 → 4 → 6 → 9, and 29 → 40
    // below.
    EXPECT_EQ(capacities, (std::vector<uint64_t>{1, 2, 4, 6, 9}));
    VXSpriteBatchNode* defaults = VXSpriteBatchNode::batchNodeWithTexture(texture_);
    EXPECT_EQ(defaults->textureAtlas()->capacity(), 29u);
    defaults->increaseAtlasCapacity();
    EXPECT_EQ(defaults->textureAtlas()->capacity(), 40u);
}

TEST_F(VXSpriteBatchNodeTest, ReorderingToTheSameZChangesNothing) {
    VXSprite* a = sprite(1);
    batch_->addChild(a, 3);
    batch_->visit();
    // The arrival order after the first visit; a reorder to the same z must not bump it.
    const uint64_t arrival = a->orderOfArrival();
    batch_->reorderChild(a, 3);
    EXPECT_EQ(a->orderOfArrival(), arrival);
    // The next sort would clear a dirty flag; a second visit must find nothing to do.
    batch_->addChild(sprite(2), 5);
    batch_->visit();
    batch_->reorderChild(a, 3);
    // The second same-z reorder, made after a visit, leaves the sorted order intact.
    EXPECT_EQ(atlasOrder(batch_), "1 2");
}

TEST_F(VXSpriteBatchNodeTest, RefusesWhatItCannotDraw) {
    // A plain node is refused at the top level, and a sprite with a plain child is refused whole.
    batch_->addChild(VXNode::node());
    VXSprite* withNode = sprite(1);
    withNode->addChild(VXNode::node());
    batch_->addChild(withNode);
    EXPECT_EQ(batch_->childrenCount(), 0u);
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 0u);

    VXSprite* inBatch = sprite(2);
    batch_->addChild(inBatch);
    // A plain node added under a sprite already in the batch is refused too.
    inBatch->addChild(VXNode::node());
    EXPECT_EQ(inBatch->childrenCount(), 0u);

    // Removing a sprite that is not this batch's child is ignored.
    VXSprite* stranger = sprite(3);
    // Neither removal call may touch the atlas for a sprite that was never added.
    batch_->removeChild(stranger, true);
    batch_->removeSpriteFromAtlas(stranger);
    VXSpriteBatchNode* other = VXSpriteBatchNode::batchNodeWithTexture(texture_);
    VXSprite* elsewhere = sprite(4);
    other->addChild(elsewhere);
    batch_->removeSpriteFromAtlas(elsewhere);
    // A sprite of another batch keeps its index 0 there, and this batch still holds only "2".
    EXPECT_EQ(elsewhere->atlasIndex(), 0u);
    EXPECT_EQ(atlasOrder(batch_), "2");
    expectIndicesArePositions(batch_);
}

TEST_F(VXSpriteBatchNodeTest, StopsAtTheAtlasLimit) {
    // The capacity is at the limit from the start, so the extra add is refused instead of growing
    // the atlas.
    VXSpriteBatchNode* batch = VXSpriteBatchNode::batchNodeWithTexture(texture_, kVXTextureAtlasMaxQuads);
    for (uint64_t i = 0; i < kVXTextureAtlasMaxQuads; ++i) batch->addChild(sprite(0));
    batch->addChild(sprite(1));
    EXPECT_EQ(batch->childrenCount(), kVXTextureAtlasMaxQuads);
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), kVXTextureAtlasMaxQuads);
}

TEST_F(VXSpriteBatchNodeTest, OnlyDirtySpritesAreRewritten) {
    VXSprite* moved = sprite(1);
    VXSprite* still = sprite(2);
    VXPhysicsSprite* body = VXPhysicsSprite::spriteWithTexture(texture_, CGRectMake(0, 0, 4, 4));
    // The cast gives the initializer list a single element type.
    for (VXSprite* s : {moved, still, static_cast<VXSprite*>(body)}) batch_->addChild(s);
    batch_->visit();
    // After a visit a plain sprite is clean, but the physics sprite stays dirty, so its quad is
    // written on every visit.
    EXPECT_FALSE(moved->dirty());
    EXPECT_TRUE(body->dirty());
    // Scribble on every quad in the atlas: only dirty sprites write theirs again.
    _vxV3F_C4B_T2F_Quad* quads = batch_->textureAtlas()->quads();
    // -99 marks each of the three quads as scribbled on.
    for (uint64_t i = 0; i < 3; ++i) quads[i].bl.vertices.x = -99;
    moved->setPosition(CGPointMake(10, 10));
    EXPECT_TRUE(moved->dirty());
    batch_->visit();
    // The moved 4 × 4 sprite, centred on (10, 10), has its bottom-left corner at x 8.
    EXPECT_EQ(quads[moved->atlasIndex()].bl.vertices.x, 8);
    EXPECT_EQ(quads[still->atlasIndex()].bl.vertices.x, -99);
    // The physics sprite at the origin writes its quad again, with its bottom-left at x −2, while
    // the clean sprite keeps −99.
    EXPECT_EQ(quads[body->atlasIndex()].bl.vertices.x, -2);
}

TEST_F(VXSpriteBatchNodeTest, AHiddenParentHidesItsBatchedChildren) {
    VXSprite* parent = sprite(1);
    VXSprite* child = sprite(2);
    parent->addChild(child);
    batch_->addChild(parent);
    parent->setPosition(CGPointMake(20, 20));
    batch_->visit();
    // With the parent at (20, 20), the child's quad holds non-zero positions.
    EXPECT_NE(batch_->textureAtlas()->quadsForReading()[child->atlasIndex()].tr.vertices.x, 0);
    parent->setVisible(false);
    batch_->visit();
    const _vxV3F_C4B_T2F_Quad q = batch_->textureAtlas()->quadsForReading()[child->atlasIndex()];
    // The child itself stays visible; its quad collapses to zeros only because its parent is
    // hidden.
    EXPECT_TRUE(child->visible());
    for (const _vxV3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        EXPECT_EQ(v->vertices.x, 0);
        EXPECT_EQ(v->vertices.y, 0);
    }
}

TEST_F(VXSpriteBatchNodeTest, ColourOfABatchedSpriteGoesStraightIntoTheAtlas) {
    VXSprite* s = sprite(1);
    batch_->addChild(s);
    s->setOpacity(128);
    // Written into the atlas at once, without a visit: the white stripe at opacity 128 gives 128
    // in every premultiplied channel.
    EXPECT_EQ(batch_->textureAtlas()->quadsForReading()[0].tl.colors, (_vxColor4B{128, 128, 128, 128}));
    // Batched sprites ignore a texture of their own.
    s->setTexture(stripesTexture({{1, 2, 3, 255}}, 4, 4));
    // The setter leaves the batch's own texture in place.
    EXPECT_EQ(s->texture(), texture_);
}

TEST_F(VXSpriteBatchNodeTest, TileLayerOperationsPlaceQuadsByIndex) {
    VXSprite* a = sprite(1);
    VXSprite* b = sprite(2);
    // Inserting at 0 twice pushes a to index 1 and leaves b at 0.
    batch_->insertQuadFromSprite(a, 0);
    batch_->insertQuadFromSprite(b, 0);
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 2u);
    EXPECT_EQ(b->atlasIndex(), 0u);
    for (uint64_t i = 0; i < 10; ++i) batch_->addSpriteWithoutQuad(sprite(int64_t(10 + i)), i, int64_t(10 + i));
    VXSprite* five = sprite(99);
    // Inserting at 5 among the ten puts five at descendant position 5, with atlas index 5.
    batch_->addSpriteWithoutQuad(five, 5, 99);
    EXPECT_EQ(batch_->descendants()->indexOfObject(five), 5u);
    EXPECT_EQ(five->atlasIndex(), 5u);
}

TEST_F(VXSpriteBatchNodeTest, DrawsOverlappingSpritesInZOrderWithOneCall) {
    // Red z 1, green z −1, blue z 0, each 20 × 20 points, overlapping diagonally.
    VXSprite* red = sprite(1, 0);
    VXSprite* green = sprite(2, 1);
    VXSprite* blue = sprite(3, 2);
    // Scaled by 5, each 4-point sprite is 20 points across. On both axes red spans 10…30, green
    // 18…38 and blue 26…46.
    const CGPoint centres[] = {{20, 20}, {28, 28}, {36, 36}};
    VXSprite* sprites[] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        sprites[i]->setScale(5);
        sprites[i]->setPosition(centres[i]);
    }
    // Drawing follows z: green (−1), then blue (0), then red (1).
    batch_->addChild(red, 1);
    batch_->addChild(green, -1);
    batch_->addChild(blue, 0);
    // A white child under blue, below its parent.
    VXSprite* white = sprite(4, 3);
    // The child sits in blue's space and is scaled by 5 with it: local 2…6 from blue's corner at
    // 26 gives world 36…56.
    white->setPosition(CGPointMake(4, 4));
    blue->addChild(white, -1);

    __vxNumberOfDraws = 0;
    batch_->visit();
    // All four sprites, the child included, go out in a single draw call.
    EXPECT_EQ(__vxNumberOfDraws, 1u);
    auto colour = [](_vxColor4B p) { return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b); };
    EXPECT_EQ(colour(readPixel(24, 24)), "255,0,0");   // red over green and blue
    EXPECT_EQ(colour(readPixel(34, 34)), "0,0,255");   // blue over green
    EXPECT_EQ(colour(readPixel(34, 20)), "0,255,0");   // green alone
    EXPECT_EQ(colour(readPixel(44, 44)), "0,0,255");   // blue over its own child

    glClear(GL_COLOR_BUFFER_BIT);
    // The new order is red (−2), green, blue, with white now above blue.
    batch_->reorderChild(red, -2);
    blue->reorderChild(white, 1);
    batch_->visit();
    EXPECT_EQ(colour(readPixel(24, 24)), "0,255,0");   // green now over red
    EXPECT_EQ(colour(readPixel(29, 29)), "0,0,255");
    EXPECT_EQ(colour(readPixel(44, 44)), "255,255,255");  // the child above its parent
    // Pixel 12 is covered only by red, which is still drawn although it is now at the bottom.
    EXPECT_EQ(colour(readPixel(12, 12)), "255,0,0");
}

TEST_F(VXSpriteBatchNodeTest, DrawsABoardOfTheGamesStarsFromItsSheet) {
    // The game's own sheet: a 10 × 10 board of stars in one batch, written out as
    // "sprite-board.png" beside the tests for a look.
    // A plain phone at content scale 1 reads the plain sheet, 32-point stars.
    platform::MainScreen::setProfile(*platform::DeviceProfile::named("phone"));
    // Points the resource root at glintorResourceDir() and rebuilds the search order after the
    // profile change.
    VXFileUtils::setResourceRoot(glintorResourceDir());
    VXFileUtils::sharedFileUtils()->buildSearchResolutionsOrder();
    VXSpriteFrameCache* frames = VXSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("element.plist");
    VXSpriteFrame* first = frames->spriteFrameByName("star-10-0.png");
    // The frame must exist and carry a texture before the batch is built from it.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->texture(), nullptr);
    constexpr int kSide = 320;
    // 320 × 320 holds ten 32-point cells each way, with a projection of one point per pixel.
    texture_test::RenderTarget target(kSide, kSide);
    loadPixelProjection(kSide, kSide);
    // Capacity 100, one quad for each star.
    VXSpriteBatchNode* board = VXSpriteBatchNode::batchNodeWithTexture(first->texture(), 100);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Frame names cycle through 1…5 by (3x + y) mod 5; cell (1, 2) gives 1 + 5 % 5 = 1.
            VXSprite* star = VXSprite::spriteWithSpriteFrameName("star-10-" + std::to_string(1 + (x * 3 + y) % 5) + ".png");
            star->setPosition(CGPointMake(16 + 32 * x, 16 + 32 * y));
            board->addChild(star);
        }
    }
    __vxNumberOfDraws = 0;
    board->visit();
    // All hundred stars are drawn in one call.
    EXPECT_EQ(__vxNumberOfDraws, 1u);
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    // glReadPixels fills the rows bottom first.
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The centre of cell (x, y) is pixel (16 + 32x, 16 + 32y), and its alpha must be over
            // half.
            const size_t at = (size_t(16 + 32 * y) * kSide + size_t(16 + 32 * x)) * 4;
            EXPECT_GT(pixels[at + 3], 128) << "star " << x << "," << y << " missing";
        }
    }
    // Rows top first for the file.
    std::vector<uint8_t> flipped(pixels.size());
    // PNG rows run top first, so row r moves to row kSide − 1 − r.
    for (int row = 0; row < kSide; ++row)
        std::copy_n(pixels.begin() + std::ptrdiff_t(row) * kSide * 4, kSide * 4,
                    flipped.begin() + std::ptrdiff_t(kSide - 1 - row) * kSide * 4);
    EXPECT_TRUE(platform::writePNG("sprite-board.png", kSide, kSide, flipped));
}

TEST_F(VXSpriteBatchNodeTest, AnActiveGridCapturesTheBatchInItsWorldPlace) {
    // One sprite gives the batch something to draw before the grid helper is handed the batch and
    // the point (11, 22).
    batch_->addChild(sprite(1));
    expectVisitDrawsThroughAnActiveGrid(batch_, CGPointMake(11, 22));
}

}  // namespace
