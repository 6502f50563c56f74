// STD
#include <cstdlib>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// OpenAL
#include <AL/al.h>
#include <AL/alc.h>

// Platform
#include "platform/NotificationCenter.h"

// Sonavel
#include "audio/SVSoundEngine.h"
#include "engine/base/VXAutoreleasePool.h"
#include "audio/SVSoundSource.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

// Each test needs a working device: the engine must function with all MaxSources sources, and
// buffer 0 holds half a second of mono 16-bit tone at 22050 Hz.
class SVSoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = vxNew<SVSoundEngine>();
        ASSERT_TRUE(engine->functioning());
        ASSERT_EQ(engine->sourceTotal(), SVSoundEngine::MaxSources);
        const std::vector<uint8_t> pcm = audiotest::tone16(0.5, 22050, 1);
        ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, int(pcm.size()), 22050));
    }

    // Arguments run sound id, group, pitch, pan, gain and looping; looping keeps the source busy
    // for the tests that fill a group.
    uint32_t playLooping(int group = 0) { return engine->playSound(0, group, 1.0f, 0.0f, 1.0f, true); }

    // Reads the state from OpenAL itself rather than from the engine; if the query fails, state
    // stays 0 and the source counts as not playing.
    static bool isPlaying(uint32_t source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    Ref<SVSoundEngine> engine;
};

TEST_F(SVSoundEngineTest, PlaysThroughRealSources) {
    // The returned value is an OpenAL source name, so the al queries below read its real pitch,
    // gain and position; the pan of -0.5 appears as the x coordinate.
    const uint32_t source = engine->playSound(0, 0, 1.2f, -0.5f, 0.8f, false);
    ASSERT_NE(source, SV_PLAY_REFUSED);
    ASSERT_NE(source, SV_NO_FREE_SOURCE);
    EXPECT_TRUE(isPlaying(source));
    ALfloat pitch = 0, gain = 0, x = 0, y = 0, z = 0;
    alGetSourcef(source, AL_PITCH, &pitch);
    alGetSourcef(source, AL_GAIN, &gain);
    alGetSource3f(source, AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(pitch, 1.2f);
    EXPECT_FLOAT_EQ(gain, 0.8f);
    EXPECT_FLOAT_EQ(x, -0.5f);
    engine->stopSound(source);
    EXPECT_FALSE(isPlaying(source));
    EXPECT_TRUE(engine->getGainWorks());
    // The engine alone leaves the session category at 0 and does not handle the session.
    EXPECT_EQ(engine->audioSessionCategory(), 0u) << "the audio manager sets the session up";
    EXPECT_FALSE(engine->handleAudioSession());
}

// With one default group of 32 sources, plays 1 to 32 get distinct sources, and the 33rd takes
// over the first while it is still looping, leaving it playing the new sound.
TEST_F(SVSoundEngineTest, ThirtyThirdPlayTakesOverTheFirstSource) {
    std::vector<uint32_t> sources;
    for (int i = 0; i < 33; ++i) sources.push_back(playLooping());
    for (int i = 1; i < 32; ++i) EXPECT_NE(sources[size_t(i)], sources[0]);
    EXPECT_EQ(sources[32], sources[0]);
    EXPECT_TRUE(isPlaying(sources[0]));
}

TEST_F(SVSoundEngineTest, BusyNonInterruptibleGroupAnswersNoFreeSource) {
    // Group 0 gets sources 0 and 1, and group 1 gets the other 30. Once group 0 is
    // non-interruptible and full, a third play is refused with the value checked here instead of
    // taking a busy source; after a stops, the next play gets exactly a.
    ASSERT_TRUE(engine->defineSourceGroups({2, 30}));
    engine->setSourceGroupNonInterruptible(0, true);
    const uint32_t a = playLooping(0), b = playLooping(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(playLooping(0), 0x0FEEDFACu);
    engine->stopSound(a);
    EXPECT_EQ(playLooping(0), a);
}

TEST_F(SVSoundEngineTest, RefusesGroupsThatOverflowTheSourcesOrAreEmpty) {
    // {20, 13} sums to 33, over the 32 sources; {0, 4} has an empty group; {33} and {-1} are out
    // of range; {} defines no group. Each refusal leaves the single default group in place, while
    // {16, 16} fills the 32 exactly.
    const std::vector<std::vector<int>> refused = {{20, 13}, {0, 4}, {33}, {-1}, {}};
    for (const std::vector<int>& sizes : refused) EXPECT_FALSE(engine->defineSourceGroups(sizes));
    EXPECT_EQ(engine->sourceGroupTotal(), 1u);
    EXPECT_TRUE(engine->defineSourceGroups({16, 16}));
    EXPECT_EQ(engine->sourceGroupTotal(), 2u);
}

TEST_F(SVSoundEngineTest, RedefiningStopsEverySoundAndTheDescriptionListsTheNewGroups) {
    const uint32_t before = playLooping();
    // Redefining stops the looping sound started under the old layout.
    ASSERT_TRUE(engine->defineSourceGroups({2, 30}));
    EXPECT_FALSE(isPlaying(before));
    engine->setSourceGroupNonInterruptible(0, true);
    engine->setSourceGroupEnabled(1, true);
    playLooping(0);
    Ref<SVSoundSource> held = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(held);
    const std::string text = engine->description();
    // Each group's first source is the sum of the sizes before it, so group 1 starts at 2. The
    // held count comes from the source taken by soundSourceForSound, and the buffer table's
    // initial 64 slots appear here.
    EXPECT_NE(text.find(" | functioning = 1, sources = 32, buffers = 64; group 0: 2 sources from 0, next 0, 1 held, "
                        "non-interruptible; group 1: 30 sources from 2, next 0, 0 held, refusing plays>"),
              std::string::npos)
        << text;
}

TEST_F(SVSoundEngineTest, RefusesPlaysItCannotServe) {
    struct Case {
        const char* what;
        int soundId;
        int group;
        uint32_t expected;
    };
    engine->defineSourceGroups({16, 16});
    engine->setSourceGroupEnabled(1, true);
    // Slot 5 was never loaded. Sound ids outside the table and the refusal-flagged group answer
    // play refused, while a group outside the defined groups answers no free source.
    const Case cases[] = {
        {"empty slot", 5, 0, SV_PLAY_REFUSED},
        {"negative sound", -1, 0, SV_PLAY_REFUSED},
        {"sound past the table", 1000, 0, SV_PLAY_REFUSED},
        {"group past the groups", 0, 2, SV_NO_FREE_SOURCE},
        {"negative group", 0, -1, SV_NO_FREE_SOURCE},
        {"group with its refusal flag", 0, 1, SV_PLAY_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine->playSound(c.soundId, c.group, 1, 0, 1, false), c.expected);
    }
    // Disabling the engine refuses every play; enabling it again restores them.
    engine->setEnabled(false);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), SV_PLAY_REFUSED);
    engine->setEnabled(true);
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), SV_PLAY_REFUSED);
}

// The held source is one of group 0's two sources, so four looping plays all go to the other one.
// Once the source is released and the pool drained, one of the next two plays lands on it,
// whichever way the rotation sits.
TEST_F(SVSoundEngineTest, HeldSourceIsSkippedUntilReleased) {
    engine->defineSourceGroups({2, 30});
    Ref<SVSoundSource> held = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(held);
    for (int i = 0; i < 4; ++i) EXPECT_NE(playLooping(0), held->sourceId());
    const uint32_t heldId = held->sourceId();
    held.reset();
    {
        // The autorelease pool of the test still holds one reference; drain it.
        VXAutoreleasePool* pool = VXAutoreleasePool::current();
        pool->drain();
    }
    bool taken = false;
    for (int i = 0; i < 2; ++i) taken |= playLooping(0) == heldId;
    EXPECT_TRUE(taken);
}

TEST_F(SVSoundEngineTest, SoundSourceControlsItsSource) {
    SVSoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
    source->setPitch(0.5f);
    source->setPan(0.25f);
    source->setLooping(true);
    EXPECT_FLOAT_EQ(source->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(source->pan(), 0.25f);
    EXPECT_TRUE(source->looping());
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    // gain reports the value last set even while muted, and unmuting keeps the gain set meanwhile
    // (0.4).
    source->setGain(0.6f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(source->gain(), 0.6f);
    source->setGain(0.4f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    // Disabling stops the source and makes play fail; the duration comes from buffer 0's half
    // second.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->play());
    EXPECT_NEAR(source->durationInSeconds(), 0.5f, 1e-4);
}

// A fresh engine starts with 64 slots, and loading an id grows the table to the next multiple of
// sixteen above it. 63 fits; 64 needs a 65th slot and gives 80, as do 70 and 79; 100 gives 112.
TEST_F(SVSoundEngineTest, BufferTableGrowsInStepsOfSixteen) {
    const std::vector<uint8_t> pcm = audiotest::tone16(0.01, 22050, 1);
    const std::pair<int, int> cases[] = {{63, 64}, {64, 80}, {70, 80}, {79, 80}, {100, 112}};
    for (auto [soundId, total] : cases) {
        SCOPED_TRACE(soundId);
        Ref<SVSoundEngine> fresh = vxNew<SVSoundEngine>();
        EXPECT_TRUE(fresh->loadBufferFromData(soundId, pcm.data(), AL_FORMAT_MONO16, int(pcm.size()), 22050));
        EXPECT_EQ(fresh->bufferTotal(), total);
        EXPECT_TRUE(fresh->validateBufferId(soundId));
    }
}

// 88200 bytes at 22050 Hz: stereo 16-bit takes 4 bytes a frame, so 22050 frames make 1 second.
// Mono 16-bit and stereo 8-bit take 2 bytes, giving 2 seconds; mono 8-bit takes 1, giving 4. Each
// case reloads slot 3 over the last.
TEST_F(SVSoundEngineTest, BufferDurationFollowsFormat) {
    struct Case {
        int format;
        float seconds;
    };
    const Case cases[] = {{AL_FORMAT_STEREO16, 1.0f}, {AL_FORMAT_MONO16, 2.0f}, {AL_FORMAT_STEREO8, 2.0f},
                          {AL_FORMAT_MONO8, 4.0f}};
    const std::vector<uint8_t> bytes(88200, 0x80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(engine->loadBufferFromData(3, bytes.data(), c.format, 88200, 22050));
        EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(3), c.seconds);
        EXPECT_EQ(engine->bufferSizeInBytes(3), 88200);
        EXPECT_EQ(engine->bufferFrequencyInHertz(3), 22050);
    }
    // Slot 4 is inside the table but empty, while -1 and 5000 are outside it; all answer -1.
    for (int invalid : {-1, 4, 5000}) {
        EXPECT_EQ(engine->bufferDurationInSeconds(invalid), -1.0f);
        EXPECT_EQ(engine->bufferSizeInBytes(invalid), -1);
    }
}

// Unloading stops the source still playing the buffer and empties slot 0, so a later play is
// refused. Null data of size 0 and a negative slot are refused, as is unloading slot -1.
TEST_F(SVSoundEngineTest, UnloadStopsItsSourcesAndEmptiesTheSlot) {
    const uint32_t source = playLooping();
    ASSERT_TRUE(engine->unloadBuffer(0));
    EXPECT_FALSE(isPlaying(source));
    EXPECT_FALSE(engine->validateBufferId(0));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), SV_PLAY_REFUSED);
    EXPECT_FALSE(engine->unloadBuffer(-1));
    EXPECT_FALSE(engine->loadBufferFromData(2, nullptr, AL_FORMAT_MONO16, 0, 22050));
    EXPECT_FALSE(engine->loadBufferFromData(-1, nullptr, AL_FORMAT_MONO16, 0, 22050));
}

// Muting zeroes the listener gain. A master gain set while muted is reported at once but reaches
// the listener only on unmute (0.5).
TEST_F(SVSoundEngineTest, MuteKeepsTheGainSetMeanwhile) {
    engine->setMasterGain(0.8f);
    engine->setMute(true);
    ALfloat listener = 1;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 0.0f);
    engine->setMasterGain(0.5f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 0.0f);
    engine->setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.5f);
}

// With no current context the play fails, posts the bad-context notification exactly once, and
// masterGain reads 0. The engine's own context is made current again before the observer is
// removed and before the last play, which then succeeds.
TEST_F(SVSoundEngineTest, PlayWithoutContextPostsBadContext) {
    int posted = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kSVN_BadAlContext, nullptr, [&](const platform::Notification&) { ++posted; });
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), SV_NO_FREE_SOURCE);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(engine->masterGain(), 0.0f);   // unreadable without a context: a defined 0
    alcMakeContextCurrent(engine->openALContext());
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_NE(engine->playSound(0, 0, 1, 0, 1, false), SV_NO_FREE_SOURCE);
}

// While the no-device object lives, the engine still constructs but has no context, so loads,
// plays and source requests are all refused; stopAllSounds is only checked to return.
TEST(SVSoundEngineWithoutDevice, ReportsNotFunctioningAndRefusesEverything) {
    const audiotest::NoOutputDevice noDevice;
    Ref<SVSoundEngine> engine = vxNew<SVSoundEngine>();
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->functioning());
    EXPECT_EQ(engine->openALContext(), nullptr);
    const std::vector<uint8_t> pcm = audiotest::tone16(0.1, 22050, 1);
    EXPECT_FALSE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, int(pcm.size()), 22050));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), SV_PLAY_REFUSED);
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    engine->stopAllSounds();
}

}  // namespace
