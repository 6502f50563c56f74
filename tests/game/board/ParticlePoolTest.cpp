// The board's particle pools on the real launch (phone): a system that has finished comes
// back restarted and runs exactly as a new one from the file would.

// Vexel
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/base/VXAutoreleasePool.h"
#include "engine/runtime/VXLayer.h"

// Glintor
#include "game/board/ParticlePool.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

/// Count and first particle's position after ten frames, from random() seeded with 11.
struct Emitted {
    uint64_t count;
    CGPoint first;
};

class ParticlePoolTest : public LaunchedGameTest {
protected:
    Emitted tenFrames(VXParticleSystemQuad* system) {
        EXPECT_EQ(system->particleCount(), 0u);
        frames(10);
        return {system->particleCount(), system->particles()[0].pos};
    }

    VXLayer* layer = nullptr;
    Ref<ParticlePool> pool = ParticlePool::poolWithFile("fireworkHead.plist", 0);
};

TEST_F(ParticlePoolTest, AFinishedSystemIsRestartedCleanAndRunsAsANewOne) {
    layer = VXLayer::node();
    scene->addChild(layer);
    VXParticleSystemQuad* first = nullptr;
    {
        VXAutoreleasePool made;  // as the run loop's pass would: only the pool and the layer hold it
        first = pool->systemOn(layer, {100, 100});
    }
    ASSERT_NE(first, nullptr);
    frames(30);
    ASSERT_GT(first->particleCount(), 0u);
    // The head emits for ever: it is finished when its firework takes it away mid-flight.
    first->removeFromParentAndCleanup(true);

    srandom(11);
    VXParticleSystemQuad* again = pool->systemOn(layer, {200, 300});
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->parent(), layer);
    EXPECT_EQ(again->position(), (CGPoint{200, 300}));
    const Emitted reused = tenFrames(again);
    // Still on the layer, it is not taken again.
    EXPECT_NE(pool->systemOn(layer, {200, 300}), again);

    again->removeFromParentAndCleanup(true);
    layer->removeAllChildrenWithCleanup(true);
    srandom(11);
    VXParticleSystemQuad* fresh = VXParticleSystemQuad::particleWithFile("fireworkHead.plist");
    fresh->setPosition({200, 300});
    layer->addChild(fresh);
    const Emitted made = tenFrames(fresh);
    EXPECT_GT(made.count, 0u);
    EXPECT_EQ(reused.count, made.count);
    EXPECT_EQ(reused.first, made.first);
}

TEST_F(ParticlePoolTest, AFileThatMakesNoSystemAnswersNull) {
    EXPECT_EQ(ParticlePool::poolWithFile("noSuchEffect.plist", 0)->systemOn(scene, {0, 0}), nullptr);
}

}  // namespace
