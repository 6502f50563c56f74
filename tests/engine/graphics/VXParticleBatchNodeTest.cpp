// The particle batch: three systems drawn in one call and read back, atlas ranges as
// children are added by z, reordered and removed, the first child's blend pair, leaving
// the batch, and the refusals (resizing inside a batch, children that are not systems).

// STD
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXParticleBatchNode.h"
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/graphics/ParticleTestSupport.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/GLTest.h"
#include "tests/support/RecordingGrid.h"

namespace {

// Fixture for the particle batch node. Each test gets a white 2 × 2 texture and a batch whose
// atlas starts with room for 4 quads. system() builds a steady quad system on that texture, and
// ranges() reads each child's slice of the atlas in child order. Tests add, reorder and remove
// systems and compare those slices, draw counts and read-back pixels. TearDown ends the director,
// purges the shader cache and invalidates the GL state cache, so no GL state carries over to the
// next test.
class VXParticleBatchNodeTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        texture_ = texture_test::whiteTexture(2, 2);
        // The initial capacity of 4 is below the 14 quads added later, so adding children must
        // grow the atlas.
        batch_ = vxNew<VXParticleBatchNode>([&](VXParticleBatchNode& b) { return b.initWithTexture(texture_, 4); });
    }
    void TearDown() override {
        particle_test::endDirector();
        VXShaderCache::purgeSharedShaderCache();
        glStateInvalidate();
    }
    /// A steady system of capacity particles in colour at position, sized one unit (half the viewport).
    Ref<VXParticleSystemQuad> system(uint64_t capacity, _vxColor4F colour = {1, 1, 1, 1}, CGPoint at = CGPointZero,
                                     float size = 1) {
        // Each system's particle capacity becomes the size of its range in the atlas.
        Ref<VXParticleSystemQuad> s =
            vxNew<VXParticleSystemQuad>([&](VXParticleSystemQuad& q) { return q.initWithTotalParticles(capacity); });
        particle_test::makeSteady(*s, 1000);
        s->setTexture(texture_);
        s->setStartColor(colour);
        s->setEndColor(colour);
        s->setStartSize(size);
        s->setPosition(at);
        // Grouped particles move with the system, so its position places every particle drawn.
        s->setPositionType(kVXPositionTypeGrouped);
        return s;
    }
    /// Each child's (atlas index, capacity) in child order.
    std::vector<std::pair<uint64_t, uint64_t>> ranges() const {
        std::vector<std::pair<uint64_t, uint64_t>> out;
        for (VXObject* child : *batch_->children()) {
            auto* s = static_cast<VXParticleSystem*>(child);
            out.emplace_back(s->atlasIndex(), s->totalParticles());
        }
        return out;
    }
    using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;

    Ref<VXTexture2D> texture_;
    Ref<VXParticleBatchNode> batch_;
};

// Each of the three systems holds 2 particles sized 0.3 at x −0.6, 0 and 0.6. The blend pair ONE,
// ZERO writes colours unblended. Across a view two units wide, the sample columns 13, 32 and 51
// fall on those three places.
TEST_F(VXParticleBatchNodeTest, ThreeSystemsDrawInOneCall) {
    const _vxColor4F colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const CGPoint places[] = {{-0.6, 0}, {0, 0}, {0.6, 0}};
    std::vector<Ref<VXParticleSystemQuad>> systems;
    for (int i = 0; i < 3; ++i) {
        systems.push_back(system(2, colours[i], places[i], 0.3f));
        batch_->addChild(systems.back(), 0);
    }
    batch_->setBlendFunc({GL_ONE, GL_ZERO});
    for (auto& s : systems) {
        // Adding a system to the batch moves its quads into the batch's atlas.
        EXPECT_EQ(s->quads(), nullptr);  // their quads now live in the atlas
        s->update(0.01);
    }
    texture_test::RenderTarget target(kWidth, kHeight);
    const uint64_t drawsBefore = __vxNumberOfDraws;
    batch_->visit();
    for (auto& s : systems) s->visit();  // batched systems draw nothing themselves
    // Only the batch's visit issues a draw, so the count rises by exactly 1.
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 1);
    EXPECT_EQ(target.pixel(13, 32), (_vxColor4B{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(32, 32), (_vxColor4B{0, 255, 0, 255}));
    EXPECT_EQ(target.pixel(51, 32), (_vxColor4B{0, 0, 255, 255}));
    // Above the particles nothing is drawn and the render target stays fully transparent.
    EXPECT_EQ(target.pixel(32, 60), (_vxColor4B{0, 0, 0, 0}));
}

// Children are sorted by z, and equal z keeps insertion order: b (z 0) takes 0..5, a 5..8, c
// 8..10, d 10..14.
TEST_F(VXParticleBatchNodeTest, ChildrenTakeRangesInZOrder) {
    auto a = system(3), b = system(5), c = system(2), d = system(4);
    batch_->addChild(a, 1);
    batch_->addChild(b, 0);
    batch_->addChild(c, 1);  // equal z: after a
    batch_->addChild(d, 5);
    EXPECT_EQ(ranges(), (Ranges{{0, 5}, {5, 3}, {8, 2}, {10, 4}}));
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 14u);
    EXPECT_GE(batch_->textureAtlas()->capacity(), 14u);

    // Moving b to z 3 gives the order a, c, b, d, so every index behind a shifts.
    batch_->reorderChild(b, 3);
    EXPECT_EQ(batch_->children()->objectAtIndex(2), b.get());
    EXPECT_EQ(ranges(), (Ranges{{0, 3}, {3, 2}, {5, 5}, {10, 4}}));
    batch_->reorderChild(b, 3);  // the same z: nothing
    EXPECT_EQ(batch_->children()->objectAtIndex(2), b.get());

    const uint64_t capacity = batch_->textureAtlas()->capacity();
    // Removing c closes its gap (b moves to 3, d to 8) but leaves the atlas capacity unchanged.
    batch_->removeChild(c, true);
    EXPECT_EQ(ranges(), (Ranges{{0, 3}, {3, 5}, {8, 4}}));
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 12u);
    EXPECT_EQ(batch_->textureAtlas()->capacity(), capacity);
    EXPECT_EQ(c->batchNode(), nullptr);
}

// Particles die and respawn with random lives. The seed makes the run repeatable. Every frame, the
// atlas indices of all 6 particle slots must be distinct and below 6.
TEST_F(VXParticleBatchNodeTest, DeadParticlesKeepAPermutationOfTheRange) {
    auto s = system(6);
    batch_->addChild(s, 0);
    s->setLife(0.5f);
    s->setLifeVar(0.4f);
    srandom(11);
    for (int frame = 0; frame < 40; ++frame) {
        s->update(0.05);
        std::vector<bool> seen(6, false);
        for (uint64_t i = 0; i < s->totalParticles(); ++i) {
            const uint64_t index = s->particles()[i].atlasIndex;
            ASSERT_LT(index, 6u);
            EXPECT_FALSE(seen[index]);
            seen[index] = true;
        }
    }
}

// The batch takes its blend pair from its first child, here additive (SRC_ALPHA, ONE). A later
// normal child does not change it.
TEST_F(VXParticleBatchNodeTest, TheFirstChildSetsTheBlendPair) {
    auto additive = system(1), normal = system(1);
    additive->setBlendAdditive(true);
    batch_->addChild(additive);
    batch_->addChild(normal);
    EXPECT_EQ(batch_->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE}));
}

// Removing a system without cleanup gives it back its own quads and texture, so it draws itself
// again in a single call.
TEST_F(VXParticleBatchNodeTest, ALeavingSystemDrawsByItselfAgain) {
    auto s = system(2, {0, 1, 0, 1});
    batch_->addChild(s, 0);
    batch_->removeChild(s, false);
    ASSERT_NE(s->quads(), nullptr);
    EXPECT_EQ(s->texture(), texture_.get());
    s->setBlendFunc({GL_ONE, GL_ZERO});
    s->update(0.01);
    texture_test::RenderTarget target(kWidth, kHeight);
    const uint64_t drawsBefore = __vxNumberOfDraws;
    s->visit();
    // Cached GL state is flushed before the draw count and the pixel are read.
    glStateFlush();
    EXPECT_EQ(__vxNumberOfDraws, drawsBefore + 1);
    EXPECT_EQ(target.pixel(32, 32), (_vxColor4B{0, 255, 0, 255}));
}

// Inside a batch, changing the particle total is refused whether it grows or shrinks, so both
// ranges stay as they were. A child that is not a particle system is not added. Removing all
// children empties the atlas and gives each system its own quads again.
TEST_F(VXParticleBatchNodeTest, RefusesResizesAndStrangers) {
    auto a = system(3), b = system(3);
    batch_->addChild(a, 0);
    batch_->addChild(b, 1);
    a->setTotalParticles(10);  // would overlap b's range
    a->setTotalParticles(1);   // would leave a gap
    EXPECT_EQ(a->totalParticles(), 3u);
    EXPECT_EQ(ranges(), (Ranges{{0, 3}, {3, 3}}));

    batch_->addChild(VXNode::node(), 0);
    EXPECT_EQ(batch_->childrenCount(), 2u);

    batch_->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch_->childrenCount(), 0u);
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(a->batchNode(), nullptr);
    EXPECT_NE(a->quads(), nullptr);
}

// The description includes the node's tag.
TEST_F(VXParticleBatchNodeTest, DescribesItself) {
    batch_->setTag(7);
    EXPECT_NE(batch_->description().find("| Tag = 7>"), std::string::npos);
}

TEST_F(VXParticleBatchNodeTest, AnActiveGridCapturesTheBatchInItsWorldPlace) {
    // Runs the shared check that an active grid captures the batch drawn at (11, 22).
    expectVisitDrawsThroughAnActiveGrid(batch_.get(), CGPointMake(11, 22));
}

}  // namespace
