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
#include "tests/support/TemporaryDirectory.h"

namespace {

TEST(SVWaveOutputTest, PlayedSoundReachesTheOutputWithItsGain) {
    TemporaryDirectory directory;
    const int rate = 22050;
    const audiotest::WaveCapture capture(directory, rate);

    {
        Ref<SVSoundEngine> engine = vxNew<SVSoundEngine>();
        ASSERT_TRUE(engine->functioning());
        const std::vector<uint8_t> pcm = audiotest::tone16(0.25, rate, 1, 0.5f);
        ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, int(pcm.size()), rate));
        // The wave writer mixes in real time: let each burst play out, with silence between.
        ASSERT_NE(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), SV_NO_FREE_SOURCE);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        engine->setMasterGain(0.5f);
        ASSERT_NE(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), SV_NO_FREE_SOURCE);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        engine->setMute(true);
        ASSERT_NE(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), SV_NO_FREE_SOURCE);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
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
