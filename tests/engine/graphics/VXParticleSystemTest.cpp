// The emitter without drawing: emission by rate, delta and duration, particle ageing in
// both modes, position types, reset, auto-removal, the list reader's keys and the data
// it refuses. Runs are seeded, so every failure replays.

// STD
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXParticleSystem.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXFileUtils.h"
#include "engine/runtime/VXScheduler.h"
#include "tests/engine/graphics/ParticleTestSupport.h"
#include "tests/engine/graphics/TextureTestSupport.h"
#include "tests/support/FailedFileRun.h"
#include "tests/support/TemporaryDirectory.h"

using particle_test::Recorder;
using platform::PropertyList;

namespace {

class VXParticleSystemTest : public ::testing::Test {
protected:
    // Seeds random with 7 so each run emits the same particles; nothing is drawn, so no GL context
    // is needed.
    void SetUp() override { srandom(7); }
    void TearDown() override { particle_test::endDirector(); }
};

TEST_F(VXParticleSystemTest, EmitsByRateDeltaAndDuration) {
    struct Case {
        const char* name;
        float rate;
        float duration;
        double dt;
        int steps;
        uint64_t capacity;
        uint64_t expectedCount;
        bool expectedActive;
    };
    // Exact binary fractions: the accumulator compares strictly (0.25 is not > 0.25).
    const Case cases[] = {
        {"four per second", 4, -1, 0.5, 4, 100, 7, true},
        {"rate 0 never emits nor ends", 0, 1, 0.5, 10, 100, 0, true},
        {"duration 0.5 stops after it", 4, 0.5f, 0.25, 4, 100, 2, false},
        {"duration 0 emits in the first update", 4, 0, 0.5, 3, 100, 1, false},
        {"a full system stops counting", 1000, -1, 1, 3, 5, 5, true},
    };
    // Rate 4 means one particle per 0.25 s: the first 0.5 s step emits one and keeps 0.25, which
    // is not over 0.25; each later step emits two, so four steps give 1 + 2 + 2 + 2 = 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Recorder> system = Recorder::make(c.capacity);
        particle_test::makeSteady(*system, c.rate);
        // Negative durations keep the system active, and so does rate 0 even with duration 1,
        // while durations 0.5 and 0 end it after two and one particles.
        system->setDuration(c.duration);
        for (int i = 0; i < c.steps; ++i) system->update(c.dt);
        // The recorder must have seen as many particles as are alive, and a full system at
        // capacity 5 stays at 5 however high the rate.
        EXPECT_EQ(system->particleCount(), c.expectedCount);
        EXPECT_EQ(system->seen.size(), c.expectedCount);
        EXPECT_EQ(system->active(), c.expectedActive);
    }
}

TEST_F(VXParticleSystemTest, LifeZeroFillsAndEmptiesEveryUpdate) {
    PropertyList list = particle_test::minimalList(20);
    // Lifespan 0 makes the rate capacity over life, 20 / 0, which is infinite; each update then
    // fills the system and every particle dies in that same update.
    list.set("particleLifespan", PropertyList::ofReal(0));
    Ref<Recorder> system = vxNew<Recorder>([&](Recorder& r) { return r.initWithDictionary(list); });
    ASSERT_TRUE(system);
    EXPECT_TRUE(std::isinf(system->emissionRate()));
    for (int i = 0; i < 3; ++i) {
        system->update(1.0 / 60);
        EXPECT_EQ(system->particleCount(), 0u);
        EXPECT_TRUE(system->seen.empty());
    }
}

TEST_F(VXParticleSystemTest, SizesAndRadiiFollowTheirEnds) {
    struct Case {
        const char* name;
        int64_t mode;
        float end;            // end size (gravity) or end radius (radius mode)
        float expectedAfter;  // size or radius after 1 s of a 2 s life
    };
    const Case cases[] = {
        {"end size -1 keeps the start size", kVXParticleModeGravity, -1, 10},
        {"end size 30 grows", kVXParticleModeGravity, 30, 20},
        {"end radius -1 keeps the radius", kVXParticleModeRadius, -1, 10},
        {"end radius 0 shrinks", kVXParticleModeRadius, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Recorder> system = Recorder::make(1);
        // Capacity 1, rate 1000 and a 2 s life; gravity and speed are zeroed so only size changes
        // in gravity mode, and in radius mode the particle turns at 90 degrees per second.
        particle_test::makeSteady(*system, 1000, 2);
        system->setEmitterMode(c.mode);
        system->setStartSize(10);
        if (c.mode == kVXParticleModeGravity) {
            system->setGravity(CGPointZero);
            system->setSpeed(0);
            system->setEndSize(c.end);
        } else {
            system->setStartRadius(10);
            system->setStartRadiusVar(0);
            system->setEndRadius(c.end);
            system->setEndRadiusVar(0);
            system->setRotatePerSecond(90);
            system->setRotatePerSecondVar(0);
        }
        system->update(0.0);  // nothing yet: the accumulator is at 0
        // The particle is born and aged in this step, so after the next it is 1 s into its 2 s
        // life: halfway, e.g. size 10 + (30 − 10) / 2 = 20 or radius 10 + (0 − 10) / 2 = 5.
        system->update(0.5);
        system->update(0.5);
        ASSERT_EQ(system->particleCount(), 1u);
        const sVXParticle& p = system->particles()[0];
        if (c.mode == kVXParticleModeGravity) {
            EXPECT_FLOAT_EQ(p.size, c.expectedAfter);
        } else {
            EXPECT_FLOAT_EQ(p.mode.B.radius, c.expectedAfter);
            // In radius mode the particle's distance from the emitter equals its radius, whatever
            // angle it has turned to.
            EXPECT_NEAR(std::hypot(p.pos.x, p.pos.y), c.expectedAfter, 1e-4);
        }
    }
}

TEST_F(VXParticleSystemTest, PositionTypesDecideWhatParticlesFollow) {
    struct Case {
        VXPositionType type;
        CGPoint nodeMove, parentMove;
        CGPoint expected;  // the hook's position after the move
    };
    const Case cases[] = {
        {kVXPositionTypeFree, {10, 0}, {0, 0}, {-10, 0}},
        {kVXPositionTypeFree, {0, 0}, {0, 20}, {0, -20}},
        {kVXPositionTypeRelative, {10, 0}, {0, 0}, {-10, 0}},
        {kVXPositionTypeRelative, {0, 0}, {0, 20}, {0, 0}},
        {kVXPositionTypeGrouped, {10, 0}, {0, 0}, {0, 0}},
        {kVXPositionTypeGrouped, {0, 0}, {0, 20}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Ref<VXNode> parent = vxNew<VXNode>();
        Ref<Recorder> system = Recorder::make(1);
        // Speed 0 keeps the particle where it was born, so any change in its reported position
        // comes only from the moves below.
        particle_test::makeSteady(*system, 1000);
        system->setSpeed(0);
        system->setPositionType(c.type);
        system->setPosition(CGPointMake(100, 0));
        parent->addChild(system);
        // One particle is born at the node's position (100, 0) inside the parent.
        system->update(0.01);
        ASSERT_EQ(system->seen.size(), 1u);
        system->setPosition(CGPointMake(100 + c.nodeMove.x, c.nodeMove.y));
        parent->setPosition(c.parentMove);
        // An update of 0 adds no age but reports again: free particles stay put in the world, so a
        // node move of +10 reads as −10 and a parent move of +20 as −20; relative ones follow the
        // parent but not the node; grouped ones follow both.
        system->update(0);
        ASSERT_EQ(system->seen.size(), 1u);
        EXPECT_NEAR(system->seen[0].x, c.expected.x, 1e-9);
        EXPECT_NEAR(system->seen[0].y, c.expected.y, 1e-9);
    }
}

TEST_F(VXParticleSystemTest, ResetKillsTheLivingAtTheNextUpdate) {
    Ref<Recorder> system = Recorder::make(100);
    particle_test::makeSteady(*system, 4);
    system->update(0.5);
    system->update(0.5);
    // Rate 4 over two 0.5 s steps gives 1 + 2 = 3 living particles.
    ASSERT_EQ(system->particleCount(), 3u);
    system->stopSystem();
    EXPECT_FALSE(system->active());
    system->resetSystem();
    EXPECT_TRUE(system->active());
    // With the accumulator at 0 after stop, this step brings it to 0.5 and one particle is born;
    // the three from before die in this update.
    system->update(0.5);
    // Only the particles born in this update survive it (the accumulator was zeroed by stop).
    EXPECT_EQ(system->particleCount(), 1u);
    EXPECT_EQ(system->seen.size(), 1u);
}

TEST_F(VXParticleSystemTest, SeededRunsReplay) {
    auto run = [] {
        srandom(42);
        Ref<Recorder> system = Recorder::make(50);
        particle_test::makeSteady(*system, 100, 1);
        system->setSpeed(40);
        system->setSpeedVar(20);
        system->setAngleVar(180);
        system->setLifeVar(0.5f);
        for (int i = 0; i < 30; ++i) system->update(1.0 / 30);
        return system->seen;
    };
    // Both runs reseed with 42 and build the same system, so the recorded positions must match one
    // by one; the non-empty check keeps the comparison from passing with nothing in it.
    const auto first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]);
}

TEST_F(VXParticleSystemTest, AutoRemovesItselfAndOutlivesItsOwnUpdate) {
    Ref<VXNode> parent = vxNew<VXNode>();
    VXParticleSystem* system = nullptr;
    {
        Ref<Recorder> made = Recorder::make(1);
        particle_test::makeSteady(*made, 4, 0.1f);
        made->setAutoRemoveOnFinish(true);
        parent->addChild(made);
        // system is only a raw pointer; once made goes out of scope the parent alone keeps the
        // system alive.
        system = made.get();
    }
    // The parent holds the only reference: the update removes, and so frees, the system it runs in.
    system->update(0.5);
    // After this update system may be freed, so only the parent is checked.
    EXPECT_EQ(parent->childrenCount(), 0u);
}

TEST_F(VXParticleSystemTest, AutoRemovalThroughTheScheduler) {
    Ref<VXNode> parent = vxNew<VXNode>();
    {
        Ref<Recorder> made = Recorder::make(1);
        particle_test::makeSteady(*made, 4, 0.1f);
        made->setAutoRemoveOnFinish(true);
        parent->addChild(made);
    }
    // After onEnter the scheduler's ticks drive the system's updates; four 0.5 s ticks are enough
    // for the 0.1 s particle to die and the system to remove itself.
    parent->onEnter();
    VXScheduler* scheduler = VXDirector::sharedDirector()->scheduler();
    for (int i = 0; i < 4; ++i) scheduler->update(0.5);
    EXPECT_EQ(parent->childrenCount(), 0u);
    // Pairs with the onEnter above before the parent is released.
    parent->onExit();
}

TEST_F(VXParticleSystemTest, HiddenSystemsEmitButDoNotAge) {
    Ref<Recorder> system = Recorder::make(10);
    particle_test::makeSteady(*system, 4, 0.75f);
    system->setVisible(false);
    system->update(0.5);
    system->update(0.5);
    // Two 0.5 s steps still emit 1 + 2 = 3 particles while hidden, but none is updated: the hook
    // sees nothing and the first keeps its full 0.75 s to live.
    EXPECT_EQ(system->particleCount(), 3u);
    EXPECT_TRUE(system->seen.empty());
    EXPECT_DOUBLE_EQ(system->particles()[0].timeToLive, 0.75);
}

TEST_F(VXParticleSystemTest, ReadsEveryKeyOfTheList) {
    struct Key {
        const char* key;
        double value;
        float (*read)(const VXParticleSystem&);
    };
    using S = const VXParticleSystem&;
    // Keys read in both modes, each with a value and a getter; getters return float, so each
    // double is compared after a cast to float.
    const Key common[] = {
        {"angle", 33, [](S s) { return s.angle(); }},
        {"angleVariance", 4, [](S s) { return s.angleVar(); }},
        {"duration", 2.5, [](S s) { return s.duration(); }},
        {"blendFuncSource", 770, [](S s) { return float(s.blendFunc().src); }},
        {"blendFuncDestination", 1, [](S s) { return float(s.blendFunc().dst); }},
        {"startColorRed", 0.1, [](S s) { return s.startColor().r; }},
        {"startColorGreen", 0.2, [](S s) { return s.startColor().g; }},
        {"startColorBlue", 0.3, [](S s) { return s.startColor().b; }},
        {"startColorAlpha", 0.4, [](S s) { return s.startColor().a; }},
        {"startColorVarianceRed", 0.5, [](S s) { return s.startColorVar().r; }},
        {"startColorVarianceGreen", 0.6, [](S s) { return s.startColorVar().g; }},
        {"startColorVarianceBlue", 0.7, [](S s) { return s.startColorVar().b; }},
        {"startColorVarianceAlpha", 0.8, [](S s) { return s.startColorVar().a; }},
        {"finishColorRed", 0.15, [](S s) { return s.endColor().r; }},
        {"finishColorGreen", 0.25, [](S s) { return s.endColor().g; }},
        {"finishColorBlue", 0.35, [](S s) { return s.endColor().b; }},
        {"finishColorAlpha", 0.45, [](S s) { return s.endColor().a; }},
        {"finishColorVarianceRed", 0.55, [](S s) { return s.endColorVar().r; }},
        {"finishColorVarianceGreen", 0.65, [](S s) { return s.endColorVar().g; }},
        {"finishColorVarianceBlue", 0.75, [](S s) { return s.endColorVar().b; }},
        {"finishColorVarianceAlpha", 0.85, [](S s) { return s.endColorVar().a; }},
        {"startParticleSize", 12, [](S s) { return s.startSize(); }},
        {"startParticleSizeVariance", 3, [](S s) { return s.startSizeVar(); }},
        {"finishParticleSize", 6, [](S s) { return s.endSize(); }},
        {"finishParticleSizeVariance", 2, [](S s) { return s.endSizeVar(); }},
        {"sourcePositionx", 160, [](S s) { return float(s.position().x); }},
        {"sourcePositiony", 240, [](S s) { return float(s.position().y); }},
        {"sourcePositionVariancex", 7, [](S s) { return float(s.posVar().x); }},
        {"sourcePositionVariancey", 9, [](S s) { return float(s.posVar().y); }},
        {"rotationStart", 15, [](S s) { return s.startSpin(); }},
        {"rotationStartVariance", 5, [](S s) { return s.startSpinVar(); }},
        {"rotationEnd", 45, [](S s) { return s.endSpin(); }},
        {"rotationEndVariance", 6, [](S s) { return s.endSpinVar(); }},
        {"particleLifespan", 2, [](S s) { return s.life(); }},
        {"particleLifespanVariance", 0.5, [](S s) { return s.lifeVar(); }},
    };
    // Written and checked only for emitterType 0.
    const Key gravity[] = {
        {"gravityx", -3, [](S s) { return float(s.gravity().x); }},
        {"gravityy", -98, [](S s) { return float(s.gravity().y); }},
        {"speed", 120, [](S s) { return s.speed(); }},
        {"speedVariance", 30, [](S s) { return s.speedVar(); }},
        {"radialAcceleration", -20, [](S s) { return s.radialAccel(); }},
        {"radialAccelVariance", 4, [](S s) { return s.radialAccelVar(); }},
        {"tangentialAcceleration", 11, [](S s) { return s.tangentialAccel(); }},
        {"tangentialAccelVariance", 2, [](S s) { return s.tangentialAccelVar(); }},
    };
    // Written and checked only for emitterType 1; minRadius sets the end radius, and no end-radius
    // variance key is given.
    const Key radius[] = {
        {"maxRadius", 80, [](S s) { return s.startRadius(); }},
        {"maxRadiusVariance", 8, [](S s) { return s.startRadiusVar(); }},
        {"minRadius", 10, [](S s) { return s.endRadius(); }},
        {"rotatePerSecond", 90, [](S s) { return s.rotatePerSecond(); }},
        {"rotatePerSecondVariance", 9, [](S s) { return s.rotatePerSecondVar(); }},
    };
    for (int64_t type : {0, 1}) {
        SCOPED_TRACE(type);
        PropertyList list = PropertyList::newDictionary();
        // maxParticles given as the string 64 must still be read as a number.
        list.set("maxParticles", PropertyList::ofString("64"));
        list.set("emitterType", PropertyList::ofInteger(type));
        bool asString = false;
        auto put = [&](const Key& k) {
            // Every other value as a numeric string: the reader accepts both.
            list.set(k.key, asString ? PropertyList::ofString(std::to_string(k.value)) : PropertyList::ofReal(k.value));
            asString = !asString;
        };
        for (const Key& k : common) put(k);
        for (const Key& k : type == 0 ? std::vector<Key>(std::begin(gravity), std::end(gravity))
                                      : std::vector<Key>(std::begin(radius), std::end(radius)))
            put(k);
        Ref<VXParticleSystem> system =
            vxNew<VXParticleSystem>([&](VXParticleSystem& s) { return s.initWithDictionary(list); });
        ASSERT_TRUE(system);
        EXPECT_EQ(system->totalParticles(), 64u);
        EXPECT_EQ(system->emitterMode(), type);
        // 64 particles over a 2 s lifespan give a rate of 32 per second.
        EXPECT_FLOAT_EQ(system->emissionRate(), 32.0f);  // capacity / life
        for (const Key& k : common) EXPECT_FLOAT_EQ(k.read(*system), float(k.value)) << k.key;
        if (type == 0) {
            for (const Key& k : gravity) EXPECT_FLOAT_EQ(k.read(*system), float(k.value)) << k.key;
        } else {
            for (const Key& k : radius) EXPECT_FLOAT_EQ(k.read(*system), float(k.value)) << k.key;
            // With no key for it, the end radius variance reads 0.
            EXPECT_EQ(system->endRadiusVar(), 0.0f);
        }
    }
}

TEST_F(VXParticleSystemTest, AbsentKeysReadZero) {
    // A minimal list of capacity 3 leaves every other field at zero, the blend function included,
    // and sets no texture.
    Ref<VXParticleSystem> system =
        vxNew<VXParticleSystem>([&](VXParticleSystem& s) { return s.initWithDictionary(particle_test::minimalList(3)); });
    ASSERT_TRUE(system);
    EXPECT_EQ(system->duration(), 0.0f);
    EXPECT_EQ(system->startColor(), (_vxColor4F{0, 0, 0, 0}));
    EXPECT_EQ(system->gravity(), CGPointZero);
    EXPECT_EQ(system->blendFunc(), (_vxBlendFunc{0, 0}));
    EXPECT_EQ(system->texture(), nullptr);
}

TEST_F(VXParticleSystemTest, TheGroupsShareStorage) {
    Ref<VXParticleSystem> system = vxNew<VXParticleSystem>();
    // Speed and rotatePerSecond read the same storage, as do speedVar and rotatePerSecondVar, so
    // setting a field of one emitter mode overwrites its partner in the other.
    system->setSpeed(5);
    EXPECT_EQ(system->rotatePerSecond(), 5.0f);
    system->setRotatePerSecondVar(7);
    EXPECT_EQ(system->speedVar(), 7.0f);
}

TEST_F(VXParticleSystemTest, RefusesBadCapacitiesAndUnreadableLists) {
    // Capacity must be a number from 1 to 16384: 0, −5, 16385, a non-numeric string and an empty
    // value each make initWithDictionary fail, while 16384 passes.
    for (const PropertyList& capacity : {PropertyList::ofInteger(0), PropertyList::ofInteger(-5),
                                         PropertyList::ofInteger(16385), PropertyList::ofString("many"), PropertyList()}) {
        PropertyList list = particle_test::minimalList(1);
        list.set("maxParticles", capacity);
        EXPECT_FALSE(vxNew<VXParticleSystem>([&](VXParticleSystem& s) { return s.initWithDictionary(list); }))
            << capacity.asString();
    }
    EXPECT_TRUE(vxNew<VXParticleSystem>(
        [&](VXParticleSystem& s) { return s.initWithDictionary(particle_test::minimalList(16384)); }));
    // Capacity 0 is refused on the direct path too, and so is a default-constructed list.
    EXPECT_FALSE(vxNew<VXParticleSystem>([](VXParticleSystem& s) { return s.initWithTotalParticles(0); }));
    EXPECT_FALSE(vxNew<VXParticleSystem>([](VXParticleSystem& s) { return s.initWithDictionary(PropertyList()); }));

    TemporaryDirectory directory;
    VXFileUtils::setResourceRoot(directory.path());
    // A file absent from a fresh resource root gives nullptr rather than a system.
    EXPECT_EQ(VXParticleSystem::particleWithFile("missing.plist"), nullptr);
}

TEST_F(VXParticleSystemTest, AListThatFailsIsParsedOnceUntilItChanges) {
    TemporaryDirectory directory;
    VXFileUtils::setResourceRoot(directory.path());
    const std::vector<uint8_t> good = particle_test::minimalList(1).toBinary();
    // The helper gets the file, a content that fails to load, the good binary list and a callback
    // that reports whether loading later.plist gave a system.
    failed_file::expectDecodedOnceUntilChanged(directory.file("later.plist"), {'<', 'p', 'l', 'i', 's', 't', '>'}, good,
                                               [] { return VXParticleSystem::particleWithFile("later.plist") != nullptr; });
}

TEST_F(VXParticleSystemTest, CapacityChangesStayWithinTheAllocation) {
    Ref<Recorder> system = Recorder::make(10);
    particle_test::makeSteady(*system, 1000);
    system->update(1);
    ASSERT_EQ(system->particleCount(), 10u);
    // 11 is more than the 10 slots allocated, so the capacity stays 10; lowering to 4 keeps only
    // four of the ten living particles, leaving the system full.
    system->setTotalParticles(11);
    EXPECT_EQ(system->totalParticles(), 10u);
    system->setTotalParticles(4);
    EXPECT_EQ(system->totalParticles(), 4u);
    EXPECT_EQ(system->particleCount(), 4u);
    EXPECT_TRUE(system->isFull());
}

}  // namespace
