// STD
#include <cstdlib>
#include <filesystem>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/AudioSession.h"

// Sonavel
#include "audio/SVAudioManager.h"
#include "audio/SVSoundSource.h"
#include "audio/SimpleAudio.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// A playEffect answer names a source only when it is neither refusal value, so both sentinels
// count as failure here.
bool isSource(uint32_t answer) { return answer != SV_PLAY_REFUSED && answer != SV_NO_FREE_SOURCE; }

class SimpleAudioTest : public ::testing::Test {
protected:
    void SetUp() override { platform::AudioSession::shared().reset(); }
    // The shared engine is ended after every test of this fixture; the device-less test below uses
    // no fixture and ends it itself.
    void TearDown() override { SimpleAudio::end(); }
};

// The calls the game's sound table makes, with every sound it names.
TEST_F(SimpleAudioTest, PlaysTheGamesEffectsAndMusic) {
    SimpleAudio* audio = SimpleAudio::sharedEngine();
    // sharedEngine is expected to answer the same instance on every call.
    EXPECT_EQ(SimpleAudio::sharedEngine(), audio);
    audio->setBackgroundMusicVolume(0.7f);
    audio->setEffectsVolume(0.9f);
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.9f);

    // Plays sound1.wav through sound12.wav; the streamed index tells which one failed.
    for (int i = 1; i <= 12; ++i) EXPECT_TRUE(isSource(audio->playEffect("sound" + std::to_string(i) + ".wav"))) << i;
    for (const char* name : {"click.wav", "select.wav", "count.wav", "undo.wav", "option.wav", "drop.wav",
                             "fireworkStart.wav", "fireworkEnd.wav", "complete.mp3", "highest.mp3"}) {
        EXPECT_TRUE(isSource(audio->playEffect(name))) << name;
    }
    // Each song is started looping and then stopped, checking that the playing flag turns on and
    // back off.
    for (const char* song : {"song1.mp3", "song2.mp3"}) {
        audio->playBackgroundMusic(song, true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << song;
        audio->stopBackgroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << song;
    }
}

TEST_F(SimpleAudioTest, MissingEffectIsRefusedUntilTheFileExists) {
    TemporaryDirectory directory;
    const std::string path = directory.file("late.wav");
    SimpleAudio* audio = SimpleAudio::sharedEngine();
    // The first play of a path with no file yet answers this exact value; the second play of the
    // same missing path is refused.
    EXPECT_EQ(audio->playEffect(path), 267312043u);
    EXPECT_EQ(audio->playEffect(path), SV_PLAY_REFUSED);
    // Writing a 0.1 s mono 16-bit PCM WAV tone at 22050 Hz to the same path makes it playable, so
    // the earlier refusal does not stick.
    ASSERT_TRUE(audiotest::writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.1));
    EXPECT_TRUE(isSource(audio->playEffect(path)));
}

TEST_F(SimpleAudioTest, MuteAndEnableForwardOnChangeOnly) {
    SimpleAudio* audio = SimpleAudio::sharedEngine();
    SVAudioManager* manager = SVAudioManager::sharedManager();
    audio->setEffectsVolume(0.9f);
    audio->setMute(true);
    EXPECT_TRUE(manager->isMute());
    // A second YES must not forward: the manager's state, changed behind the facade, stays.
    manager->setMute(false);
    audio->setMute(true);
    EXPECT_FALSE(manager->isMute());
    manager->setMute(true);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.9f);   // the gain kept while muted
    audio->setMute(false);
    EXPECT_FALSE(manager->isMute());
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.9f);

    // Disabling makes playEffect refuse even a sound the game names; enabling again lets it play.
    audio->setEnabled(false);
    EXPECT_EQ(audio->playEffect("click.wav"), SV_PLAY_REFUSED);
    audio->setEnabled(true);
    EXPECT_TRUE(isSource(audio->playEffect("click.wav")));
}

TEST_F(SimpleAudioTest, EffectsCanBePreloadedHeldStoppedAndUnloaded) {
    SimpleAudio* audio = SimpleAudio::sharedEngine();
    audio->preloadEffect("drop.wav");
    // The held source from soundSourceForFile is played directly, not through playEffect.
    SVSoundSource* held = audio->soundSourceForFile("drop.wav");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->play());
    const uint32_t source = audio->playEffect("select.wav");
    ASSERT_TRUE(isSource(source));
    // playEffect is expected to take a different source than the one held.
    EXPECT_NE(source, held->sourceId());
    audio->stopEffect(source);
    // Unloading the preloaded effect is expected to stop the held source that is still playing it.
    audio->unloadEffect("drop.wav");
    EXPECT_FALSE(held->isPlaying());
    EXPECT_EQ(audio->soundSourceForFile("no-such.wav"), nullptr);
    audio->preloadBackgroundMusic("song2.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Preloading music does not start it, yet willPlayBackgroundMusic reports it as pending.
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
}

TEST(SimpleAudioWithoutDevice, TheGameRunsSilent) {
    // While noDevice is in scope there is no output device: music never reports playing and
    // effects are refused, but every call still returns.
    const audiotest::NoOutputDevice noDevice;
    SimpleAudio* audio = SimpleAudio::sharedEngine();
    audio->setBackgroundMusicVolume(0.7f);
    audio->setEffectsVolume(0.9f);
    audio->playBackgroundMusic("song1.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->playEffect("sound1.wav"), SV_PLAY_REFUSED);
    audio->stopBackgroundMusic();
    // This test has no fixture, so it ends the engine itself.
    SimpleAudio::end();
}

}  // namespace
