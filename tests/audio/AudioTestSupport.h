#pragma once
// Sound data for the audio tests: tones as PCM bytes and as files in any format
// libsndfile writes, so each test makes exactly the input it needs.

// STD
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// libsndfile
#include <sndfile.h>

namespace audiotest {

/// A sine of the given length as interleaved 16-bit PCM bytes.
inline std::vector<uint8_t> tone16(double seconds, int rate, int channels, float amplitude = 0.5f) {
    const size_t frames = size_t(seconds * rate);
    std::vector<uint8_t> bytes(frames * size_t(channels) * 2);
    auto* samples = reinterpret_cast<int16_t*>(bytes.data());
    for (size_t n = 0; n < frames; ++n) {
        const auto v = int16_t(32767 * amplitude * std::sin(2 * M_PI * 440.0 * double(n) / rate));
        for (int c = 0; c < channels; ++c) samples[n * size_t(channels) + size_t(c)] = v;
    }
    return bytes;
}

/// Writes a 440 Hz tone to path in the given libsndfile format; false when it cannot.
inline bool writeTone(const std::string& path, int format, int channels, int rate, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const size_t frames = size_t(seconds * rate);
    std::vector<float> samples(frames * size_t(channels));
    for (size_t n = 0; n < frames; ++n) {
        for (int c = 0; c < channels; ++c) {
            samples[n * size_t(channels) + size_t(c)] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(n) / rate));
        }
    }
    sf_writef_float(file, samples.data(), sf_count_t(frames));
    sf_close(file);
    return true;
}

}  // namespace audiotest
