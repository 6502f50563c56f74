// STD
#include <future>
#include <thread>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// OpenAL
#include <AL/alc.h>

// Platform
#include "platform/AudioSession.h"
#include "platform/LongAudioPlayer.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

// Sonavel
#include "audio/SVAudioManager.h"

namespace {

using platform::AudioSession;

// Every test shares one process-wide session and one manager, so SetUp and TearDown return both to
// a known state.
class SVAudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSession::shared().reset();
        // The sleeper only records each requested delay. Activation retries then take no real
        // time, and tests can check how many delays there were and how long each was.
        SVAudioManager::setRetrySleeper([this](double seconds) { sleeps.push_back(seconds); });
    }
    void TearDown() override {
        SVAudioManager::end();
        SVAudioManager::configure(SVAudioManager::ModeDefault);  // a test may have chosen another
        // Drops the sleeper, whose lambda captures this fixture, before the fixture is destroyed.
        SVAudioManager::setRetrySleeper(nullptr);
    }

    std::vector<double> sleeps;
};

TEST_F(SVAudioManagerTest, SharedManagerIsCreatedOnceAndAnnounced) {
    int announced = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kSVN_AudioManagerInitialised, nullptr, [&](const platform::Notification&) { ++announced; });
    EXPECT_EQ(SVAudioManager::sharedManagerState(), SVAudioManager::ManagerState::None);
    SVAudioManager* manager = SVAudioManager::sharedManager();
    // A second call returns the same manager and does not announce again, so the count stays 1.
    EXPECT_EQ(SVAudioManager::sharedManager(), manager);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(SVAudioManager::sharedManagerState(), SVAudioManager::ManagerState::Initialised);
    EXPECT_EQ(manager->mode(), SVAudioManager::ModeDefault);
    EXPECT_TRUE(manager->soundEngine()->functioning());
    // Channel 0 is the background music source, channel 1 is a second non-music source, and there
    // is no channel 2.
    EXPECT_EQ(manager->audioSourceForChannel(0), manager->backgroundMusic());
    EXPECT_TRUE(manager->backgroundMusic()->backgroundMusic());
    EXPECT_FALSE(manager->audioSourceForChannel(1)->backgroundMusic());
    EXPECT_EQ(manager->audioSourceForChannel(2), nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(SVAudioManagerTest, ModeChoosesCategoryAndWhetherMusicPlays) {
    struct Case {
        int mode;
        bool otherAudio;
        const char* category;
        bool music;
    };
    // Mode 0 never plays music, and mode 1 plays it even over other audio. Mode 2 plays it only
    // when no other audio plays. Out-of-range modes follow mode 2: 99 with other audio gives
    // Ambient and no music, and -1 without other audio gives SoloAmbient and music.
    const Case cases[] = {
        {0, false, "Ambient", false},      {1, true, "SoloAmbient", true},  {2, false, "SoloAmbient", true},
        {2, true, "Ambient", false},       {3, false, "Playback", true},    {4, false, "PlayAndRecord", true},
        {99, true, "Ambient", false},      {-1, false, "SoloAmbient", true},
    };
    SVAudioManager* manager = SVAudioManager::sharedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before setMode, because the choice for modes like 2 depends on whether other audio
        // plays at that moment.
        AudioSession::shared().setOtherAudioPlaying(c.otherAudio);
        manager->setMode(c.mode);
        EXPECT_EQ(manager->audioSessionCategory(), c.category);
        EXPECT_EQ(AudioSession::shared().category(), c.category);
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.music);
    }
}

TEST_F(SVAudioManagerTest, DefaultModeLoadsButDoesNotPlayMusicWhileOtherAudioPlays) {
    AudioSession::shared().setOtherAudioPlaying(true);
    SVAudioManager* manager = SVAudioManager::sharedManager();
    manager->playBackgroundMusic("song1.mp3", true);
    // The file is loaded into a player even though playback is held back.
    EXPECT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_FALSE(manager->audioWasPlayingAtStartup()) << "a spare flag: setMode asks the session";
}

/// Counts the players a long-audio source makes: one per file it loads.
struct PlayerCounter : SVLongAudioSourceDelegate {
    void svAudioSourceFileDidChange(SVLongAudioSource*) override { ++players; }
    int players = 0;
};

TEST_F(SVAudioManagerTest, PlaysLoopsAndReplaysTheSameFileWithoutReloading) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    PlayerCounter counter;
    manager->backgroundMusic()->setDelegate(&counter);
    manager->playBackgroundMusic("song1.mp3", true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    // Passing true for looping sets -1 loops, which means endless.
    EXPECT_EQ(manager->backgroundMusic()->numberOfLoops(), -1);
    manager->playBackgroundMusic("song1.mp3", false);
    EXPECT_EQ(counter.players, 1) << "the same file plays again from its start on the same player";
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_LT(manager->backgroundMusic()->currentTime(), 1.0);
    // Passing false for the same file sets the existing player's loop count to 0.
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer()->numberOfLoops(), 0);
    manager->pauseBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    manager->stopBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->playBackgroundMusic("song2.mp3", true);
    EXPECT_EQ(counter.players, 2) << "another file gets a player of its own";
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    // Hands the delegate back to the manager, so the source keeps no pointer to the counter, which
    // dies with this test.
    manager->backgroundMusic()->setDelegate(manager);
}

TEST_F(SVAudioManagerTest, MissingMusicLeavesTheChannelSilent) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    manager->playBackgroundMusic("no-such-song.mp3", true);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // Resuming and rewinding a channel whose file failed to load must leave it silent without
    // failing.
    manager->resumeBackgroundMusic();
    manager->rewindBackgroundMusic();
}

TEST_F(SVAudioManagerTest, MuteReachesEffectsAndBothChannelsAndHoldsBackMusic) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    manager->setMute(true);
    EXPECT_TRUE(manager->soundEngine()->isMute());
    EXPECT_TRUE(manager->audioSourceForChannel(0)->isMute());
    EXPECT_TRUE(manager->audioSourceForChannel(1)->isMute());
    // A play request while muted does not start the music. The resume after unmuting does.
    manager->playBackgroundMusic("song1.mp3", true);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->setMute(false);
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    manager->setEnabled(false);
    EXPECT_FALSE(manager->soundEngine()->isEnabled());
    // Disabling the manager also stops music that was playing.
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(SVAudioManagerTest, InterruptionWithResumeRestoresSessionAndContext) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    // The context current before the interruption, which must be the one restored afterwards.
    ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(manager->audioSessionSetActive(true));

    AudioSession::shared().beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_FALSE(manager->audioSessionActive());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // Three refused activations make endInterruption(true) retry. There are three 0.5 s waits, and
    // the fourth attempt succeeds.
    AudioSession::shared().refuseActivations(3);
    AudioSession::shared().endInterruption(true);
    EXPECT_FALSE(manager->interrupted());
    EXPECT_TRUE(manager->audioSessionActive());
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_EQ(sleeps, (std::vector<double>{0.5, 0.5, 0.5}));
}

TEST_F(SVAudioManagerTest, ActivationRetriesAreBounded) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    AudioSession::shared().beginInterruption();
    AudioSession::shared().refuseActivations(100);
    AudioSession::shared().endInterruption(true);
    // With 100 refusals the manager stops after 10 waits and leaves the session inactive. It still
    // makes a context current again.
    EXPECT_EQ(sleeps.size(), 10u);
    EXPECT_FALSE(manager->audioSessionActive());
    EXPECT_NE(alcGetCurrentContext(), nullptr);
}

TEST_F(SVAudioManagerTest, InterruptionWithoutResumeWaitsForTheNextFailedPlay) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    SVSoundEngine* engine = manager->soundEngine();
    // 2205 samples of mono 16-bit at 22050 Hz is 0.1 s, or 4410 bytes.
    const std::vector<int16_t> pcm(2205, 1000);
    ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), 0x1101, int(pcm.size() * 2), 22050));

    AudioSession::shared().beginInterruption();
    AudioSession::shared().endInterruption(false);
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // The failed play posts kSVN_BadAlContext; the manager brings the context back.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), SV_NO_FREE_SOURCE);
    EXPECT_FALSE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), engine->openALContext());
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), SV_NO_FREE_SOURCE);
}

/// Whether source plays, asked in the engine's context (an interruption may have left none current).
bool playsInEngineContext(SVAudioManager* manager, SVLongAudioSource* source) {
    ALCcontext* current = alcGetCurrentContext();
    alcMakeContextCurrent(manager->soundEngine()->openALContext());
    const bool playing = source->isPlaying();
    alcMakeContextCurrent(current);
    return playing;
}

TEST_F(SVAudioManagerTest, InterruptionPausesLongAudioAndItsEndPlaysItAgainUnlessMusicIsForbidden) {
    struct Case {
        int channel;
        int mode;
        bool shouldResume;
        bool playingBefore;
        bool playsAfter;
    };
    const Case cases[] = {
        {0, 1, true, true, true},     // music in a mode that allows it
        {0, 1, false, true, true},    // also when the session does not ask to resume
        {0, 0, true, true, false},    // music while the mode forbids it stays paused
        {1, 0, true, true, true},     // the other channel is not music
        {0, 1, true, false, false},   // what was not playing is not started
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " mode " << c.mode << " resume "
                                        << c.shouldResume << " playing " << c.playingBefore);
        SVAudioManager* manager = SVAudioManager::sharedManager();
        // Loads the song into the chosen channel's source. It loops endlessly so it cannot end by
        // itself during the case.
        SVLongAudioSource* source = manager->audioSourceLoad("song1.mp3", c.channel);
        ASSERT_NE(source->audioSourcePlayer(), nullptr);
        source->setNumberOfLoops(-1);
        if (c.playingBefore) source->play();
        manager->setMode(c.mode);

        AudioSession::shared().beginInterruption();
        EXPECT_FALSE(playsInEngineContext(manager, source));
        AudioSession::shared().endInterruption(c.shouldResume);
        EXPECT_EQ(playsInEngineContext(manager, source), c.playsAfter);
        // Playing again leaves the context to the manager: none until the next failed play.
        EXPECT_EQ(alcGetCurrentContext() != nullptr, c.shouldResume);
        // Ends the manager and resets the session each round, so the next case starts with a new
        // manager and an uninterrupted session.
        SVAudioManager::end();
        AudioSession::shared().reset();
    }
}

TEST_F(SVAudioManagerTest, ResignStopsAndBecomingActiveResumesMusic) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    manager->setMode(1);
    manager->setResignBehavior(SVAudioManager::ResignBehavior::StopAndResume, true);
    manager->playBackgroundMusic("song2.mp3", true);
    ASSERT_TRUE(manager->isBackgroundMusicPlaying());
    // Resigning pauses the music as a system pause and switches the session to Ambient. Becoming
    // active restores mode 1's SoloAmbient and resumes the music.
    platform::NotificationCenter::defaultCenter().postNotification("ApplicationWillResignActiveNotification");
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_TRUE(manager->backgroundMusic()->systemPaused());
    EXPECT_EQ(AudioSession::shared().category(), "Ambient");
    platform::NotificationCenter::defaultCenter().postNotification("ApplicationDidBecomeActiveNotification");
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_FALSE(manager->backgroundMusic()->systemPaused());
    EXPECT_EQ(AudioSession::shared().category(), "SoloAmbient");
}

/// Counts the finished music and ends the main loop's run: the test waits for the event, however long it takes.
class CompletionListener : public VXObject {
    VX_CLASS(CompletionListener)
public:
    bool init() { return true; }
    void musicFinished() {
        ++calls;
        platform::RunLoop::main().stop();
    }
    int calls = 0;
};

TEST_F(SVAudioManagerTest, FinishedMusicCallsTheCompletionListenerOnTheMainLoop) {
    SVAudioManager* manager = SVAudioManager::sharedManager();
    Ref<CompletionListener> listener = vxNew<CompletionListener>();
    manager->setBackgroundMusicCompletionListener(listener, vx_selector(CompletionListener, musicFinished));
    manager->playBackgroundMusic("complete.mp3", false);
    ASSERT_TRUE(manager->isBackgroundMusicPlaying());
    // The output plays the 1.6 s jingle in real time; the loop sleeps until the end is posted.
    platform::RunLoop::main().run();
    EXPECT_EQ(listener->calls, 1);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(SVAudioManagerTest, AsynchronousStartCreatesTheManagerOnAnotherThread) {
    std::promise<std::thread::id> announcedOn;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kSVN_AudioManagerInitialised, nullptr,
        [&](const platform::Notification&) { announcedOn.set_value(std::this_thread::get_id()); });
    SVAudioManager::initAsynchronously(1);
    // No bound of our own: a start that never ends is left to the run's time limit.
    EXPECT_NE(announcedOn.get_future().get(), std::this_thread::get_id());
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(SVAudioManager::sharedManagerState(), SVAudioManager::ManagerState::Initialised);
    EXPECT_EQ(SVAudioManager::sharedManager()->mode(), 1);
}

TEST_F(SVAudioManagerTest, EndWaitsForAnAsynchronousStartSoNoManagerOutlivesIt) {
    int announced = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kSVN_AudioManagerInitialised, nullptr, [&](const platform::Notification&) { ++announced; });
    SVAudioManager::initAsynchronously(1);
    // end() follows the asynchronous start at once, with no wait in the test.
    SVAudioManager::end();
    // The start ran to its end before end() released what it made.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(SVAudioManager::sharedManagerState(), SVAudioManager::ManagerState::None);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace
