// Fireworks and flying points on the real launch (phone), their bursts on the manual clock.

// STD
#include <algorithm>

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXParticleSystemQuad.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/runtime/VXLayer.h"

// Glintor
#include "game/board/Firework.h"
#include "game/board/FlyingScore.h"
#include "game/board/ParticlePool.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

// Twenty fireworks start at (100, 300); each must pick an end at least 70 points higher, with x
// from 60 up to but not including 260. Each start records sound 106 and each burst records sound
// 107.
TEST_F(LaunchedGameTest, AFireworkRisesAtLeastSeventyPointsThenBurstsAfterOneSecond) {
    VXLayer* layer = VXLayer::node();
    scene->addChild(layer);
    Ref<DelayedCalls> calls = DelayedCalls::group();
    Ref<ParticlePool> heads = Firework::headPool(), bursts = Firework::burstPool();
    for (int i = 0; i < 20; ++i) {
        // This Ref is dropped at the end of each pass, so only what the firework has scheduled
        // keeps it alive until its burst.
        Ref<Firework> firework = Firework::fireworkOn(layer, calls.get(), heads.get(), bursts.get());
        firework->startAt({100, 300});
        EXPECT_GE(firework->endPoint().y, 370);
        EXPECT_GE(firework->endPoint().x, 60);
        EXPECT_LT(firework->endPoint().x, 260);
    }
    EXPECT_EQ(layer->childrenCount(), 20u) << "one rising head each";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 106), 20);
    // 59 frames of 1/60 s come to about 0.983 s, just short of the one-second burst, so no 107
    // yet; two more frames pass it.
    frames(59);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 107), 0);
    frames(2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 107), 20) << "the bursts keep their fireworks alive";
    // The count stays at 20 because each burst takes its head's place on the layer.
    EXPECT_EQ(layer->childrenCount(), 20u) << "each head replaced by its burst";
}

TEST_F(LaunchedGameTest, AFireworkThatHasBurstLaunchesAgainWithItsOwnRiseAndBurst) {
    VXLayer* layer = VXLayer::node();
    scene->addChild(layer);
    Ref<DelayedCalls> calls = DelayedCalls::group();
    Ref<ParticlePool> heads = Firework::headPool(), bursts = Firework::burstPool();
    Ref<Firework> firework = Firework::fireworkOn(layer, calls.get(), heads.get(), bursts.get());
    firework->startAt({100, 300});
    frames(61);
    ASSERT_EQ(std::count(sounds.begin(), sounds.end(), 107), 1);
    // A count of 1 means only this Ref still holds the firework after the burst, so nothing
    // pending is left over from the first launch.
    EXPECT_EQ(firework->retainCount(), 1u) << "nothing pending holds it once burst";
    firework->startAt({50, 100});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 106), 2);
    // The relaunch schedules exactly one delayed call on the group: its burst.
    EXPECT_EQ(calls->pendingCount(), 1u);
    frames(59);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 107), 1);
    frames(2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 107), 2);
    // Only bursts are left: the second head reached its end and went with its burst.
    for (VXObject* child : *layer->children()) {
        auto* system = dynamic_cast<VXParticleSystemQuad*>(child);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->autoRemoveOnFinish());
    }
}

TEST_F(LaunchedGameTest, CancelledBurstsNeverSound) {
    VXLayer* layer = VXLayer::node();
    scene->addChild(layer);
    Ref<DelayedCalls> calls = DelayedCalls::group();
    Ref<ParticlePool> heads = Firework::headPool(), bursts = Firework::burstPool();
    Firework::fireworkOn(layer, calls.get(), heads.get(), bursts.get())->startAt({160, 100});
    // The pending burst is cancelled before any frame runs, so two seconds of frames must record
    // no 107.
    calls->cancelAll();
    frames(120);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 107), 0);
}

TEST_F(LaunchedGameTest, FlyingPointsMoveToTheirEndShrinkingAndFading) {
    Ref<FlyingScore> flying = FlyingScore::flyingScore();
    flying->setStart({16, 56});
    flying->setEnd({160, 393});
    VXLabelTTF* label = flying->createScore(45);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_EQ(label->string(), "45");
    EXPECT_EQ(label->position(), (CGPoint{16, 56}));
    EXPECT_EQ(label->color().b, 210);
    // 62 frames, about 1.03 s, bring the label to its end at half scale and not yet fully faded;
    // 20 more frames take its opacity to 0.
    frames(62);
    EXPECT_EQ(label->position(), (CGPoint{160, 393}));
    EXPECT_FLOAT_EQ(label->scale(), 0.5f);
    EXPECT_GT(label->opacity(), 0);
    frames(20);
    EXPECT_EQ(label->opacity(), 0);
}

}  // namespace
