// Flip actions: set the sprite's flag at once, copy with the same value, reverse into the opposite.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/actions/VXFlip.h"
#include "engine/graphics/VXSprite.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/support/GLTest.h"

namespace {

class VXFlipTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        sprite_ = VXSprite::node();
    }
    void TearDown() override {
        sprite_ = nullptr;
        VXShaderCache::purgeSharedShaderCache();
        VXDirector::purgeSharedDirector();
    }
    /// Runs an instant action to completion on the sprite.
    void run(VXActionInstant* action) {
        action->startWithTarget(sprite_.get());
        action->update(1);
    }
    Ref<VXSprite> sprite_;
};

TEST_F(VXFlipTest, FlipXSetsTheFlagAndItsReverseClearsIt) {
    VXFlipX* flip = VXFlipX::actionWithFlipX(true);
    run(flip);
    EXPECT_TRUE(sprite_->flipX());
    EXPECT_FALSE(sprite_->flipY());
    run(flip->copy());
    EXPECT_TRUE(sprite_->flipX());
    run(flip->reverse());
    EXPECT_FALSE(sprite_->flipX());
}

TEST_F(VXFlipTest, FlipYSetsTheFlagAndItsReverseClearsIt) {
    VXFlipY* flip = VXFlipY::actionWithFlipY(true);
    run(flip);
    EXPECT_TRUE(sprite_->flipY());
    EXPECT_FALSE(sprite_->flipX());
    run(flip->reverse());
    EXPECT_FALSE(sprite_->flipY());
}

// A plain node would be a bad cast under the sanitizers; it is logged and skipped instead.
TEST_F(VXFlipTest, ANodeThatIsNoSpriteIsLeftAlone) {
    Ref<VXNode> node = VXNode::node();
    for (VXActionInstant* flip : {static_cast<VXActionInstant*>(VXFlipX::actionWithFlipX(true)),
                                  static_cast<VXActionInstant*>(VXFlipY::actionWithFlipY(true))}) {
        flip->startWithTarget(node.get());
        flip->update(1);
    }
    EXPECT_EQ(node->children(), nullptr);
}

}  // namespace
