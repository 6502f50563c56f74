#pragma once
// Sound data for the audio tests: tones as PCM bytes and as files in any format
// libsndfile writes, so each test makes exactly the input it needs; and openal-soft's
// wave-file output, the program's only one, to check what reached the speakers.

// STD
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// libsndfile
#include <sndfile.h>

// Test support
#include "tests/support/TemporaryDirectory.h"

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

/// Writes a tone (0.5 of full scale) to path in the given libsndfile format; false when it cannot.
inline bool writeTone(const std::string& path, int format, int channels, int rate, double seconds,
                      double frequency = 440.0) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = size_t(std::lround(seconds * rate));
    std::vector<float> samples(frames * size_t(channels));
    for (size_t n = 0; n < frames; ++n) {
        for (int c = 0; c < channels; ++c) {
            samples[n * size_t(channels) + size_t(c)] = 0.5f * float(std::sin(2 * M_PI * frequency * double(n) / rate));
        }
    }
    sf_writef_float(file, samples.data(), sf_count_t(frames));
    sf_close(file);
    return true;
}

/// openal-soft's output of the whole test program: its wave-file writer, at kRate frames
/// per second. openal-soft reads its configuration and picks its backend once per process,
/// when the first device opens, so the program chooses them before main runs and every test
/// in it, run alone or with the others, plays to this output.
class WaveOutput {
public:
    static constexpr int kRate = 22050;

    /// The program's output (made before main by kWaveOutputChosen).
    static WaveOutput& process() {
        static WaveOutput output;
        return output;
    }

    /// The first channel of what the last device opened wrote, empty when nothing was.
    /// Read it after closing the device, which finishes the file.
    std::vector<float> firstChannel() const {
        SF_INFO info{};
        SNDFILE* file = sf_open(_path.c_str(), SFM_READ, &info);
        if (!file) return {};
        std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
        sf_readf_float(file, frames.data(), info.frames);
        sf_close(file);
        std::vector<float> first(size_t(info.frames));
        for (size_t i = 0; i < first.size(); ++i) first[i] = frames[i * size_t(info.channels)];
        return first;
    }

    const std::string& path() const { return _path; }

private:
    WaveOutput() : _path(_directory.file("capture.wav")) {
        const std::string config = _directory.file("alsoft.conf");
        std::ofstream(config) << "[general]\nfrequency = " << kRate << "\n[wave]\nfile = " << _path << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }

    TemporaryDirectory _directory;
    std::string _path;
};

inline const bool kWaveOutputChosen = (WaveOutput::process(), true);

/// While it lives, opening a device fails, as on a machine without a sound card: a folder
/// stands where the wave writer would create its file.
class NoOutputDevice {
public:
    NoOutputDevice() {
        std::filesystem::remove(WaveOutput::process().path());  // an earlier test's capture
        std::filesystem::create_directory(WaveOutput::process().path());
    }
    ~NoOutputDevice() {
        std::error_code ignored;
        std::filesystem::remove(WaveOutput::process().path(), ignored);
    }
    NoOutputDevice(const NoOutputDevice&) = delete;
    NoOutputDevice& operator=(const NoOutputDevice&) = delete;
};

/// A stretch of sound in a capture, between silences.
struct Burst {
    size_t start, end;   // in frames
    float peak;
};

/// Runs of 10 ms windows whose peak is above a silence floor.
inline std::vector<Burst> findBursts(const std::vector<float>& mono, int rate) {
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

}  // namespace audiotest
