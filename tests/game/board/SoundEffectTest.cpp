// The sound table and the two switches kept in the user defaults, on real openal-soft
// (null output).

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

// Sonavel
#include "audio/SVAudioManager.h"
#include "audio/SimpleAudio.h"

// Glintor
#include "game/board/SoundEffect.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// Each test points the user defaults at its own empty temporary directory and drops the shared
// SoundEffect afterwards, so neither switches nor the singleton carry over from one test to the
// next.
class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh install: nothing stored from an earlier run.
        platform::UserDefaults::setDirectory(_defaults.path());
    }
    // Without this purge, a later test's sharedSoundEffect could hand back an instance built while
    // an earlier test's defaults directory was set.
    void TearDown() override { SoundEffect::purgeSharedSoundEffect(); }

    const TemporaryDirectory _defaults;
};

TEST_F(SoundEffectTest, NumbersNameTheirFilesAndOthersNameNothing) {
    struct Case { int number; const char* file; };
    // Numbers 1 to 12 name soundN.wav and 100 to 109 name fixed files; the cases just outside
    // those ranges (0, 13, 99, 110, -1) must all give an empty name.
    const Case cases[] = {
        {1, "sound1.wav"},       {7, "sound7.wav"},         {12, "sound12.wav"},         {100, "click.wav"},
        {101, "select.wav"},     {102, "count.wav"},        {103, "undo.wav"},           {104, "option.wav"},
        {105, "drop.wav"},       {106, "fireworkStart.wav"}, {107, "fireworkEnd.wav"},   {108, "complete.mp3"},
        {109, "highest.mp3"},    {0, ""},                   {13, ""},                    {99, ""},
        {110, ""},               {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundEffect::fileOfSound(c.number), c.file) << c.number;
}

TEST_F(SoundEffectTest, SwitchesStartOnAndAreStoredAtOnce) {
    SoundEffect* sound = SoundEffect::sharedSoundEffect();
    EXPECT_FALSE(sound->isSoundEffectOff());
    EXPECT_FALSE(sound->isMusicOff());
    // On a fresh install both switches read false and the music number is 4.
    EXPECT_EQ(sound->musicNumber(), 4);
    sound->setIsSoundEffectOff(true);
    sound->setIsMusicOff(true);
    // These keys are read right after the setters, before any purge, so the values must be written
    // at set time.
    EXPECT_TRUE(platform::UserDefaults::shared().boolForKey(SoundEffect::kSoundEffectKey));
    EXPECT_TRUE(platform::UserDefaults::shared().boolForKey(SoundEffect::kMusicKey));

    // Purging and asking again builds a new instance that reads the switches back from the same
    // directory.
    SoundEffect::purgeSharedSoundEffect();
    SoundEffect* next = SoundEffect::sharedSoundEffect();  // the next launch
    EXPECT_TRUE(next->isSoundEffectOff());
    EXPECT_TRUE(next->isMusicOff());
}

TEST_F(SoundEffectTest, SettingTheMusicSwitchToItsStateWritesNothing) {
    SoundEffect* sound = SoundEffect::sharedSoundEffect();
    sound->setIsMusicOff(false);
    // The key is still absent, so setting the switch to the state it already had stored nothing.
    EXPECT_TRUE(platform::UserDefaults::shared().objectForKey(SoundEffect::kMusicKey).isNone());
    sound->playMusic(2);
    EXPECT_EQ(sound->musicNumber(), 2);
}

TEST_F(SoundEffectTest, EffectsOffLeavesTheMusicSwitchAlone) {
    SoundEffect* sound = SoundEffect::sharedSoundEffect();
    sound->setIsSoundEffectOff(true);
    // With effects off, playing sound 1 must leave the music switch untouched.
    sound->playSound(1);
    EXPECT_FALSE(sound->isMusicOff());
}

TEST_F(SoundEffectTest, TheSoundDeviceOpensInTheBackgroundAfterThePassThatMadeTheTable) {
    SoundEffect* sound = SoundEffect::sharedSoundEffect();
    // Creating the singleton does not open the device in the same pass.
    EXPECT_EQ(SVAudioManager::sharedManagerState(), SVAudioManager::ManagerState::None)
        << "the title's first frame, drawn in the pass that made the table, does not wait for the device";
    platform::RunLoop::main().runPass();
    EXPECT_NE(SVAudioManager::sharedManagerState(), SVAudioManager::ManagerState::None) << "the next pass starts it";
    // The first sound finds the device, or waits for its start, and plays at the table's volume.
    sound->playSound(100);
    EXPECT_EQ(SVAudioManager::sharedManagerState(), SVAudioManager::ManagerState::Initialised);
    EXPECT_FLOAT_EQ(SimpleAudio::sharedEngine()->effectsVolume(), 0.9f);
    EXPECT_FLOAT_EQ(SimpleAudio::sharedEngine()->backgroundMusicVolume(), 0.7f);
    // This test opened the device, so it ends the engine itself; TearDown only purges SoundEffect.
    SimpleAudio::end();
}

}  // namespace
