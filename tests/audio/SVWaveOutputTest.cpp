// Renders through openal-soft's wave-file output and checks what reached the file.

// STD
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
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

struct Burst {
    size_t start, end;   // in frames
    float peak;
};

// Runs of 10 ms windows whose peak is above a silence floor.
std::vector<Burst> findBursts(const std::vector<float>& mono, int rate) {
    const size_t window = size_t(rate / 100);
    std::vector<Burst> bursts;
    bool inBurst = false;
    for (size_t w = 0; w + window <= mono.size(); w += window) {
        float peak = 0;
        for (size_t i = w; i < w + window; ++i) peak = std::max(peak, std::fabs(mono[i]));
        if (peak > 0.02f) {
            if (!inBurst) bursts.push_back({w, w + window, 0});
            inBurst = true;
            bursts.back().end = w + window;
            bursts.back().peak = std::max(bursts.back().peak, peak);
        } else {
            inBurst = false;
        }
    }
    return bursts;
}

TEST(SVWaveOutputTest, PlayedSoundReachesTheOutputWithItsGain) {
    TemporaryDirectory directory;
    const std::string capture = directory.file("capture.wav");
    const std::string config = directory.file("alsoft.conf");
    std::ofstream(config) << "[general]\nfrequency = 22050\n[wave]\nfile = " << capture << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    {
        Ref<SVSoundEngine> engine = vxNew<SVSoundEngine>();
        ASSERT_TRUE(engine->functioning());
        const std::vector<uint8_t> pcm = audiotest::tone16(0.25, 22050, 1, 0.5f);
        ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, int(pcm.size()), 22050));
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

    SF_INFO info{};
    SNDFILE* file = sf_open(capture.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    std::vector<float> left(size_t(info.frames));
    for (size_t i = 0; i < left.size(); ++i) left[i] = frames[i * size_t(info.channels)];

    const std::vector<Burst> bursts = findBursts(left, info.samplerate);
    ASSERT_EQ(bursts.size(), 2u) << "the muted third play must be silent";
    // Full gain: the 0.5 tone comes out at a clearly audible level through the panner.
    EXPECT_GT(bursts[0].peak, 0.2f);
    EXPECT_LT(bursts[0].peak, 0.6f);
    // Master gain 0.5 halves it.
    EXPECT_NEAR(bursts[1].peak / bursts[0].peak, 0.5f, 0.05f);
    const double seconds = double(bursts[0].end - bursts[0].start) / info.samplerate;
    EXPECT_NEAR(seconds, 0.25, 0.05);
}

}  // namespace
