// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXActionManager.h"
#include "engine/runtime/VXDirector.h"

// Sonavel
#include "audio/SVAudioManager.h"
#include "audio/SVPropertyModifiers.h"
#include "audio/SVXPropertyModifierAction.h"

namespace {

// Each case builds an interpolator of one curve type from start to end and samples it at one t.
// Type 0 is linear (1 to 0 at 0.25 gives 0.75). Type 1 gives 0.15625 both rising at 0.25 and
// falling at 0.75, so it is symmetric about the midpoint. Type 2 rising reaches only 0.03025 at
// 0.5 and 0.499 at 0.9, while falling it is already at 0.5 by t 0.1. A t of 1.5 yields the end
// value, and the unknown type 7 yields 0.
TEST(SVFloatInterpolatorTest, CurvesAtFixedPoints) {
    struct Case {
        int type;
        float start, end, t, expected;
    };
    const Case cases[] = {
        {0, 1.0f, 0.0f, 0.25f, 0.75f},      {0, 0.0f, 2.0f, 0.5f, 1.0f},
        {1, 0.0f, 1.0f, 0.5f, 0.5f},        {1, 0.0f, 1.0f, 0.25f, 0.15625f},
        {1, 1.0f, 0.0f, 0.75f, 0.15625f},   {2, 1.0f, 0.0f, 0.1f, 0.5f},
        {2, 1.0f, 0.0f, 0.0f, 1.0f},        {2, 0.0f, 1.0f, 0.0f, 0.0f},
        {2, 0.0f, 1.0f, 0.9f, 0.499f},      {2, 0.0f, 1.0f, 0.5f, 0.030250f},
        {0, 0.2f, 0.9f, 1.0f, 0.9f},        {2, 0.0f, 1.0f, 1.5f, 1.0f},
        {7, 0.2f, 0.9f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " t " << c.t);
        Ref<SVFloatInterpolator> curve =
            vxNew<SVFloatInterpolator>([&](SVFloatInterpolator& i) { return i.init(c.type, c.start, c.end); });
        EXPECT_NEAR(curve->interpolate(c.t), c.expected, 1e-5);
        // interpolate does not store its result in lastValue.
        EXPECT_EQ(curve->lastValue(), 0.0f) << "never written";
    }
}

// Tears down the shared director and audio manager so the next test starts with fresh singletons.
class SVPropertyModifierTest : public ::testing::Test {
protected:
    void TearDown() override {
        VXDirector::purgeSharedDirector();
        SVAudioManager::end();
    }
};

TEST_F(SVPropertyModifierTest, ModifierDrivesItsPropertyAndStopsAtTheEnd) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    manager->setMode(1);
    SVLongAudioSource* music = manager->backgroundMusic();
    manager->playBackgroundMusic("song1.mp3", true);
    ASSERT_TRUE(music->isPlaying());

    // A type 0 fader from 1 to 0 writes the volume directly: modify(0.25) gives 0.75. After the
    // end value changes to 0.3, modify(1) lands on 0.3 but leaves the music playing; only with the
    // stop flag set does a completing modify stop it.
    SVLongAudioSourceFader* fader = SVLongAudioSourceFader::modifierOn<SVLongAudioSourceFader>(music, 0, 1.0f, 0.0f);
    fader->modify(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), 0.75f);
    fader->setEndValue(0.3f);
    EXPECT_FLOAT_EQ(fader->endValue(), 0.3f);
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_TRUE(music->isPlaying());
    fader->setStopTargetWhenComplete(true);
    fader->modify(1.0f);
    EXPECT_FALSE(music->isPlaying());
}

// The action runs over 1 second. The first 0.1-second update only starts the clock, so 0.5 more
// lands halfway at 0.5. The next 0.5 reaches 0, stops the music and removes the action from the
// manager.
TEST_F(SVPropertyModifierTest, MusicFadeToZeroPausesAtTheEndOfItsDuration) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    manager->setMode(1);
    manager->playBackgroundMusic("song1.mp3", true);
    SVLongAudioSource* music = manager->backgroundMusic();
    VXActionManager* actions = VXDirector::sharedDirector()->actionManager();

    SVXPropertyModifierAction::fadeBackgroundMusic(1.0, 0.0f, 0, true);
    actions->update(0.1);   // the first step only starts the clock
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    actions->update(0.5);
    EXPECT_NEAR(music->volume(), 0.5f, 1e-5);
    EXPECT_TRUE(music->isPlaying());
    actions->update(0.5);
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(music), 0u);
}

TEST_F(SVPropertyModifierTest, HandSetGainEndsAnEffectsFade) {
    SVSoundEngine* engine = SVAudioManager::sharedManager()->soundEngine();
    VXActionManager* actions = VXDirector::sharedDirector()->actionManager();
    engine->setMasterGain(1.0f);
    // Type 1 over 2 seconds: after 1 second t is 0.5, and type 1 at its midpoint is halfway from 1
    // to 0. Setting the gain by hand makes the next update leave 0.8 untouched and drop the
    // action, so later updates change nothing.
    SVXPropertyModifierAction::fadeSoundEffects(2.0, 0.0f, 1, false);
    actions->update(0.0);
    actions->update(1.0);
    EXPECT_NEAR(engine->masterGain(), 0.5f, 1e-5);
    engine->setMasterGain(0.8f);
    actions->update(0.5);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.8f);
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(engine), 0u);
    actions->update(0.5);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.8f);
}

TEST_F(SVPropertyModifierTest, AModifierRefusesATargetOutsideItsClass) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    // Builds a sound-engine fader on the given target; a failed init yields an empty reference.
    auto faderOn = [](VXObject* target) {
        return vxNew<SVSoundEngineFader>([&](SVSoundEngineFader& m) { return m.init(target, 0, 1.0f, 0.0f); });
    };
    EXPECT_FALSE(faderOn(manager->backgroundMusic())) << "the music driven as a sound engine";
    EXPECT_FALSE(faderOn(nullptr));
    EXPECT_TRUE(faderOn(manager->soundEngine()));
    Ref<SVPropertyModifier> any = vxNew<SVPropertyModifier>(
        [&](SVPropertyModifier& m) { return m.init(manager->backgroundMusic(), 0, 1.0f, 0.0f); });
    EXPECT_TRUE(any) << "the base modifier drives nothing and takes any object";
}

// The copy is a new action holding the same modifier object and the same duration; modifierOn
// answers null for a null target.
TEST_F(SVPropertyModifierTest, CopiesShareTheModifier) {
    SVSoundEngine* engine = SVAudioManager::sharedManager()->soundEngine();
    SVSoundEngineFader* fader = SVSoundEngineFader::modifierOn<SVSoundEngineFader>(engine, 2, 1.0f, 0.0f);
    SVXPropertyModifierAction* action = SVXPropertyModifierAction::actionWithDuration(3.0, fader);
    SVXPropertyModifierAction* copy = action->copy();
    EXPECT_NE(copy, action);
    EXPECT_EQ(copy->modifier(), fader);
    EXPECT_DOUBLE_EQ(copy->duration(), 3.0);
    EXPECT_EQ(SVSoundEngineFader::modifierOn<SVSoundEngineFader>(nullptr, 0, 0, 1), nullptr);
}

}  // namespace
