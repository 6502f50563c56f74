// The shared queue of lone quads: neighbours with one texture, blend and program go to GL as
// one draw and leave the picture separate draws leave; neighbours drawn differently share one
// upload; anything else between them keeps the order.

// STD
#include <cstdint>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/graphics/vxQuadBatch.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/graphics/SpriteTestSupport.h"

namespace {

using sprite_test::SpriteGLTest;
using sprite_test::stripesTexture;

constexpr _vxColor4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class vxQuadBatchTest : public SpriteGLTest {
protected:
    /// The whole framebuffer once every queued quad is drawn.
    std::vector<uint8_t> picture() {
        glStateFlush();
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static void clear() { glClear(GL_COLOR_BUFFER_BIT); }
    static VXGLProgram* program(const char* key) { return VXShaderCache::sharedShaderCache()->programForKey(key); }
};

TEST_F(vxQuadBatchTest, TwoLoneSpritesOfOneTextureAreOneDrawWithTheSamePicture) {
    // Overlapping, rotated and scaled under a moved and scaled parent: the queue moves the
    // corners on the CPU where the unqueued draw leaves them to the vertex shader.
    VXTexture2D* texture = stripesTexture({kRed, kGreen}, 8, 8);
    VXNode* parent = VXNode::node();
    parent->setPosition(CGPointMake(6, 4));
    parent->setScale(1.5f);
    VXSprite* a = VXSprite::spriteWithTexture(texture, CGRectMake(0, 0, 8, 8));
    a->setPosition(CGPointMake(14, 16));
    a->setRotation(30);
    a->setScale(1.5f);
    VXSprite* b = VXSprite::spriteWithTexture(texture, CGRectMake(8, 0, 8, 8));
    b->setPosition(CGPointMake(22, 20));
    b->setRotation(-45);
    b->setScaleX(2);
    parent->addChild(a);
    parent->addChild(b);

    // The alpha-test program has a uniform of its own, so it is never queued: each sprite
    // draws by itself. With an opaque texture and a threshold of 0 it draws the same texels.
    ASSERT_FALSE(vxCanQueueQuads(program(kVXShader_PositionTextureColorAlphaTest)));
    ASSERT_TRUE(vxCanQueueQuads(program(kVXShader_PositionTextureColor)));
    for (VXSprite* sprite : {a, b}) sprite->setShaderProgram(program(kVXShader_PositionTextureColorAlphaTest));
    uint64_t drawsBefore = __vxNumberOfDraws;
    parent->visit();
    const std::vector<uint8_t> separate = picture();
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 2);

    clear();
    for (VXSprite* sprite : {a, b}) sprite->setShaderProgram(program(kVXShader_PositionTextureColor));
    drawsBefore = __vxNumberOfDraws;
    parent->visit();
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore) << "queued until something else reaches GL";
    const std::vector<uint8_t> queued = picture();
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 1);
    EXPECT_EQ(queued, separate);
    EXPECT_NE(readPixel(27, 28), (_vxColor4B{0, 0, 0, 255})) << "something was drawn";
}

TEST_F(vxQuadBatchTest, QuadsOutsideTheViewAreDroppedAndSplitNothing) {
    VXTexture2D* red = stripesTexture({kRed}, 8, 8);
    VXTexture2D* blue = stripesTexture({kBlue}, 8, 8);
    const auto sprite = [](VXTexture2D* texture, CGPoint position) {
        VXSprite* made = VXSprite::spriteWithTexture(texture);
        made->setPosition(position);
        return made;
    };
    VXNode* alone = VXNode::node();
    alone->addChild(sprite(red, {10, 10}));
    alone->addChild(sprite(red, {40, 10}));
    alone->visit();
    const std::vector<uint8_t> withoutOthers = picture();

    // Blue 8 × 8 sprites beyond each side of the 64 × 64 view, between the two reds.
    VXNode* frame = VXNode::node();
    frame->addChild(sprite(red, {10, 10}));
    for (CGPoint outside : {CGPoint{-4.5, 30}, CGPoint{68.5, 30}, CGPoint{30, -4.5}, CGPoint{30, 68.5},
                            CGPoint{-20, -20}})
        frame->addChild(sprite(blue, outside));
    frame->addChild(sprite(red, {40, 10}));
    clear();
    uint64_t drawsBefore = __vxNumberOfDraws;
    frame->visit();
    EXPECT_EQ(picture(), withoutOthers);
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 1) << "the reds stay one run";

    // One mostly outside still covers its corner of the view.
    frame->addChild(sprite(blue, {62, 62}));
    clear();
    drawsBefore = __vxNumberOfDraws;
    frame->visit();
    EXPECT_NE(picture(), withoutOthers);
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 2);
    EXPECT_EQ(readPixel(63, 63), kBlue);
    EXPECT_EQ(readPixel(10, 10), kRed);
}

TEST_F(vxQuadBatchTest, WhatDiffersOrComesBetweenSplitsTheDrawAndKeepsTheOrder) {
    // Three 16-pixel sprites 4 pixels apart, each over the one before.
    VXTexture2D* stripes = stripesTexture({kRed, kGreen, kBlue}, 8, 8);
    VXTexture2D* other = stripesTexture({kGreen}, 8, 8);
    struct Case {
        const char* what;
        bool otherTexture;     // the middle sprite's texture differs
        bool otherBlend;       // the middle sprite's blend pair differs
        bool middleInBatch;    // the middle sprite is drawn by a batch node
        uint64_t draws;
        uint64_t uploads;      // of lone quads: runs drawn one after another share one
    };
    const Case cases[] = {
        {"one texture and blend", false, false, false, 1, 1},
        {"another texture", true, false, false, 3, 1},
        {"another blend pair", false, true, false, 3, 1},
        {"a batch node's draw", false, false, true, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        VXNode* root = VXNode::node();
        const _vxColor4B shown[] = {kRed, kGreen, kBlue};
        VXNode* parents[3] = {root, root, root};
        if (c.middleInBatch) {
            parents[1] = VXSpriteBatchNode::batchNodeWithTexture(stripes);
            root->addChild(parents[1], 1);
        }
        for (int i = 0; i < 3; ++i) {
            VXTexture2D* texture = i == 1 && c.otherTexture ? other : stripes;
            VXSprite* sprite = VXSprite::spriteWithTexture(texture, CGRectMake(texture == other ? 0 : 8 * i, 0, 8, 8));
            sprite->setPosition(CGPointMake(32 + 4 * i, 32));
            sprite->setScale(2);
            if (i == 1 && c.otherBlend) sprite->setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
            parents[i]->addChild(sprite, i);
        }
        const uint64_t drawsBefore = __vxNumberOfDraws;
        const uint64_t uploadsBefore = vxQuadBatchUploads();
        root->visit();
        picture();
        EXPECT_EQ(__vxNumberOfDraws - drawsBefore, c.draws);
        EXPECT_EQ(vxQuadBatchUploads() - uploadsBefore, c.uploads);
        // Each sprite's left edge is covered only by those drawn before it.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(readPixel(24 + 4 * i + 1, 32), shown[i]) << "sprite " << i;
    }
}

}  // namespace
