// Renders through openal-soft's wave-file output and checks what reached the file.

// STD
#include <chrono>
#include <thread>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// OpenAL
#include <AL/al.h>

// Sonavel
#include "audio/SVSoundEngine.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

/// Plays buffer 0 through engine to its end, then leaves a tenth of a second of silence.
/// The wave writer mixes in real time on a thread a busy machine may hold back, so the
/// wait is for the source to stop, however long that takes (ctest's limit ends a hang).
void playOut(SVSoundEngine& engine) {
    const uint32_t source = engine.playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    ASSERT_NE(source, SV_NO_FREE_SOURCE);
    ASSERT_NE(source, SV_PLAY_REFUSED);
    for (ALint state = AL_PLAYING; state != AL_STOPPED;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(SVWaveOutputTest, PlayedSoundReachesTheOutputWithItsGain) {
    const int rate = audiotest::WaveOutput::kRate;
    const audiotest::WaveOutput& capture = audiotest::WaveOutput::process();

    {
        Ref<SVSoundEngine> engine = vxNew<SVSoundEngine>();
        ASSERT_TRUE(engine->functioning());
        const std::vector<uint8_t> pcm = audiotest::tone16(0.25, rate, 1, 0.5f);
        ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, int(pcm.size()), rate));
        playOut(*engine);
        engine->setMasterGain(0.5f);
        playOut(*engine);
        engine->setMute(true);
        playOut(*engine);
    }   // closing the device finishes the file

    const std::vector<audiotest::Burst> bursts = audiotest::findBursts(capture.firstChannel(), rate);
    ASSERT_EQ(bursts.size(), 2u) << "the muted third play must be silent";
    // Full gain: the 0.5 tone comes out at a clearly audible level through the panner.
    EXPECT_GT(bursts[0].peak, 0.2f);
    EXPECT_LT(bursts[0].peak, 0.6f);
    // Master gain 0.5 halves it.
    EXPECT_NEAR(bursts[1].peak / bursts[0].peak, 0.5f, 0.05f);
    const double seconds = double(bursts[0].end - bursts[0].start) / rate;
    EXPECT_NEAR(seconds, 0.25, 0.05);
}

}  // namespace
