// A long-audio source hears the end of playing on the main loop, and only while it lives.

// STD
#include <chrono>
#include <thread>

// GoogleTest
#include <gtest/gtest.h>

// libsndfile
#include <sndfile.h>

// Platform
#include "platform/AudioSession.h"
#include "platform/RunLoop.h"

// Sonavel
#include "audio/SVAudioManager.h"
#include "audio/SVLongAudioSource.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

/// Counts the ends of playing and ends the main loop's run, so a test waits for the event itself.
struct FinishCounter : SVLongAudioSourceDelegate {
    void svAudioSourceDidFinishPlaying(SVLongAudioSource*) override {
        ++finishes;
        platform::RunLoop::main().stop();
    }
    int finishes = 0;
};

class SVLongAudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::AudioSession::shared().reset(); }
    void TearDown() override { SVAudioManager::end(); }

    /// A source playing a tenth of a second of tone once, telling delegate.
    Ref<SVLongAudioSource> playTone(FinishCounter& delegate) {
        // The manager's sound engine makes the OpenAL context the players need.
        if (!SVAudioManager::sharedManager()->soundEngine()->functioning()) return nullptr;
        const std::string tone = directory.file("tone.wav");
        if (!audiotest::writeTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.1)) return nullptr;
        Ref<SVLongAudioSource> source = vxNew<SVLongAudioSource>();
        source->setDelegate(&delegate);
        source->load(tone);
        source->play();
        if (!source->isPlaying()) return nullptr;
        return source;
    }

    TemporaryDirectory directory;
};

TEST_F(SVLongAudioSourceTest, TheEndOfPlayingReachesTheDelegateOnTheMainLoop) {
    FinishCounter delegate;
    const Ref<SVLongAudioSource> source = playTone(delegate);
    ASSERT_TRUE(source);
    platform::RunLoop::main().run();
    EXPECT_EQ(delegate.finishes, 1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SVLongAudioSourceTest, AnEndStillOnItsWayWhenTheSourceGoesDoesNothing) {
    FinishCounter delegate;
    Ref<SVLongAudioSource> source = playTone(delegate);
    ASSERT_TRUE(source);
    // The feeder thread marks the player stopped just before it posts the end, and the
    // player's end joins that thread: once the source is gone, the end is queued.
    while (source->isPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    source.reset();
    // The player's post, then the hop to the source, which is gone.
    for (int pass = 0; pass < 2; ++pass) platform::RunLoop::main().runPass();
    EXPECT_EQ(delegate.finishes, 0);
}

}  // namespace
