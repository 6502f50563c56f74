// The eleven presets: default capacities, rates that follow the capacity given (fixed for
// snow and rain), the explosion's burst, placement on the window and blending.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXParticleExamples.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"
#include "tests/engine/graphics/ParticleTestSupport.h"
#include "tests/support/GLTest.h"

namespace {

class VXParticleExamplesTest : public GLTest {
protected:
    // After each test the director is ended, the shared shader cache purged and the GL state cache
    // invalidated, so no program or binding made in one test carries into the next.
    void TearDown() override {
        particle_test::endDirector();
        VXShaderCache::purgeSharedShaderCache();
        glStateInvalidate();
    }
};

// One row per preset: a factory at the default capacity, a factory that takes a capacity, and the
// capacity, emission rate and additive flag expected from the default one.
struct Preset {
    const char* name;
    VXParticleSystemQuad* (*make)();
    VXParticleSystemQuad* (*makeWith)(uint64_t);
    uint64_t capacity;
    float rate;  // at the default capacity
    bool additive;
};

template <class T>
Preset preset(const char* name, uint64_t capacity, float rate, bool additive) {
    // Both lambdas capture nothing, so they convert to the plain function pointers Preset holds;
    // the inner lambda takes n by reference, which is valid only while vxCreate runs.
    return {name, [] { return static_cast<VXParticleSystemQuad*>(T::node()); },
            [](uint64_t n) -> VXParticleSystemQuad* {
                return vxCreate<T>([&](T& t) { return t.initWithTotalParticles(n); });
            },
            capacity, rate, additive};
}

// Most rates are the capacity over a divisor, e.g. fire at 250 / 3 ≈ 83.33; snow (10) and rain
// (20) are fixed numbers.
const Preset kPresets[] = {
    preset<VXParticleFireworks>("fireworks", 1500, 1500 / 3.5f, false),
    preset<VXParticleFire>("fire", 250, 250 / 3.0f, true),
    preset<VXParticleSun>("sun", 350, 350, true),
    preset<VXParticleGalaxy>("galaxy", 200, 50, true),
    preset<VXParticleFlower>("flower", 250, 62.5f, true),
    preset<VXParticleMeteor>("meteor", 150, 75, true),
    preset<VXParticleSpiral>("spiral", 500, 500 / 12.0f, false),
    preset<VXParticleExplosion>("explosion", 700, 7000, false),
    preset<VXParticleSmoke>("smoke", 200, 50, false),
    preset<VXParticleSnow>("snow", 700, 10, false),
    preset<VXParticleRain>("rain", 1000, 20, false),
};

TEST_F(VXParticleExamplesTest, DefaultsAndRatesFollowTheCapacity) {
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.name);
        VXParticleSystemQuad* system = p.make();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->totalParticles(), p.capacity);
        EXPECT_FLOAT_EQ(system->emissionRate(), p.rate);
        EXPECT_EQ(system->blendAdditive(), p.additive);
        EXPECT_EQ(system->endSize(), kVXParticleStartSizeEqualToEndSize);
        EXPECT_EQ(system->emitterMode(), kVXParticleModeGravity);
        // Snow and rain are the only rows with rate 10 or 20; every other preset must halve its
        // rate at half capacity, e.g. fire at 125 expects 250 / 6 ≈ 41.67.
        const bool fixedRate = p.rate == 10 || p.rate == 20;
        VXParticleSystemQuad* half = p.makeWith(p.capacity / 2);
        EXPECT_FLOAT_EQ(half->emissionRate(), fixedRate ? p.rate : p.rate / 2);
    }
}

TEST_F(VXParticleExamplesTest, AnExplosionBurstsThenStops) {
    srandom(5);
    VXParticleExplosion* explosion = VXParticleExplosion::node();
    // Seven frames of 1/60 s with seed 5: by then the explosion must have stopped emitting, with
    // more than 600 and at most its capacity of 700 particles alive.
    for (int i = 0; i < 7; ++i) explosion->update(1.0 / 60);
    EXPECT_FALSE(explosion->active());
    EXPECT_GT(explosion->particleCount(), 600u);
    EXPECT_LE(explosion->particleCount(), 700u);
}

TEST_F(VXParticleExamplesTest, PlacedOnTheWindow) {
    const CGSize window = VXDirector::sharedDirector()->winSize();
    EXPECT_EQ(VXParticleSun::node()->position(), CGPointMake(window.width / 2, window.height / 2));
    EXPECT_EQ(VXParticleFire::node()->position(), CGPointMake(window.width / 2, 60));
    EXPECT_EQ(VXParticleSnow::node()->position(), CGPointMake(window.width / 2, window.height + 10));
    EXPECT_EQ(VXParticleSnow::node()->posVar(), CGPointMake(window.width / 2, 0));
}

}  // namespace
