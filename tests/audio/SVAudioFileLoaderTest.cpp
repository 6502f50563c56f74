// STD
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Sonavel
#include "audio/SVAudioFileLoader.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/Paths.h"

namespace {

// One file for the parameterised load test: libsndfile writes 0.25 s of tone into name, and the
// loader must either load it with the expected format or refuse it with the given reason.
struct LoaderCase {
    const char* name;      // file name, its extension choosing the reader
    int writeFormat;       // what libsndfile writes into it
    int channels;
    int rate;
    const char* refusal;   // why the log line says it is refused; nullptr when it loads
    int32_t format;        // OpenAL format when it loads
};

using case_name::PrintTo;

class SVAudioFileLoaderTest : public ::testing::TestWithParam<LoaderCase> {};

// Each refusal must produce exactly one log line on stderr, and a file that loads must produce
// none.
TEST_P(SVAudioFileLoaderTest, AcceptsOpenALReadyPcmAndConvertsTheRest) {
    const LoaderCase& c = GetParam();
    TemporaryDirectory directory;
    const std::string path = directory.file(c.name);
    ASSERT_TRUE(audiotest::writeTone(path, c.writeFormat, c.channels, c.rate, 0.25));

    ::testing::internal::CaptureStderr();
    const SVAudioData data = SVLoadAudioFileData(path);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // A refused file must convert to false, and a loaded one to true.
    ASSERT_EQ(bool(data), c.refusal == nullptr);
    if (c.refusal) {
        EXPECT_EQ(data.size, 0u);
        EXPECT_EQ(log, "SVAudioFileLoader: cannot load '" + path + "': " + c.refusal + "\n");
        return;
    }
    EXPECT_EQ(log, "");
    EXPECT_EQ(data.format, c.format);
    EXPECT_EQ(data.frequency, c.rate);
    // The test treats 0x1100 and 0x1102 as 1 byte per sample and every other format as 2. Example:
    // stereo.wav at 44100 Hz yields 44100 bytes, and 44100 / (2 * 2) gives 11025 frames.
    const int bytesPerSample = (c.format == 0x1100 || c.format == 0x1102) ? 1 : 2;
    const uint32_t frames = data.size / uint32_t(c.channels * bytesPerSample);
    // mp3 adds encoder padding; the PCM readers are exact.
    EXPECT_GE(frames, uint32_t(c.rate / 4));
    // 0.25 s at 44100 Hz is 11025 frames, so an mp3 may yield up to 11025 + 4096 frames.
    EXPECT_LE(frames, uint32_t(c.rate / 4 + 4096));
    bool audible = false;
    // A byte other than 0 and 0x80, the silent values of 16-bit and of unsigned 8-bit PCM, shows
    // that the tone survived and not just zeros.
    for (uint32_t i = 0; i < data.size && !audible; ++i) audible = data.bytes[i] != 0 && data.bytes[i] != 0x80;
    EXPECT_TRUE(audible);
}

constexpr int Wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int Mp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// The cases cover names with upper-case and missing extensions, 8- and 16-bit mono and stereo, and
// refusals of 24-bit, float, big-endian and 3-channel wav. They also cover mp3, 24-bit flac and
// caf, which are converted.
INSTANTIATE_TEST_SUITE_P(
    Files, SVAudioFileLoaderTest,
    ::testing::Values(LoaderCase{"stereo.wav", Wav16, 2, 44100, nullptr, 0x1103},
                      LoaderCase{"drop.WAV", Wav16, 1, 22050, nullptr, 0x1101},
                      LoaderCase{"eight.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, nullptr, 0x1100},
                      LoaderCase{"eightStereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 11025, nullptr, 0x1102},
                      LoaderCase{"noextension", Wav16, 1, 22050, nullptr, 0x1101},
                      LoaderCase{"deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 22050, "24-bit PCM; only 8 and 16 bits play", 0},
                      LoaderCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050, "not linear PCM", 0},
                      LoaderCase{"bigendian.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1, 22050, "big-endian PCM", 0},
                      LoaderCase{"surround.wav", Wav16, 3, 22050, "3 channels; only mono and stereo play", 0},
                      LoaderCase{"drop.mp3", Mp3, 1, 44100, nullptr, 0x1101},
                      LoaderCase{"music.mp3", Mp3, 2, 44100, nullptr, 0x1103},
                      LoaderCase{"deep.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 22050, nullptr, 0x1101},
                      LoaderCase{"drop.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, 22050, nullptr, 0x1103},
                      LoaderCase{"surround.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 3, 22050, "3 channels; only mono and stereo play", 0}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) {
        // GoogleTest allows only letters, digits and underscores in test names, so "drop.WAV"
        // becomes "drop_WAV".
        std::string name = info.param.name;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A missing wav, a missing mp3 and a text file with a wav extension are each refused with the same
// reason, one line per file, in call order.
TEST(SVAudioFileLoader, RefusesMissingAndNonAudioFilesWithALineEach) {
    TemporaryDirectory directory;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SVLoadAudioFileData(directory.file("missing.wav")));
    EXPECT_FALSE(SVLoadAudioFileData(directory.file("missing.mp3")));
    const std::string text = directory.file("text.wav");
    FILE* file = std::fopen(text.c_str(), "w");
    std::fputs("RIFF but not really", file);
    std::fclose(file);
    EXPECT_FALSE(SVLoadAudioFileData(text));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "SVAudioFileLoader: cannot load '" + directory.file("missing.wav") + "': not an audio file\n" +
                       "SVAudioFileLoader: cannot load '" + directory.file("missing.mp3") + "': not an audio file\n" +
                       "SVAudioFileLoader: cannot load '" + text + "': not an audio file\n");
}

/// The file's bytes, with patch applied to them.
void rewrite(const std::string& path, const std::function<void(std::vector<uint8_t>&)>& patch) {
    // The input stream lives in its own scope, so the file is closed before the truncating write
    // reopens it.
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    patch(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
}

// ru_maxrss is the peak for the whole process and never falls. A rise across a call therefore
// shows the largest allocation made during it, even one freed before the call returns.
long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// label names the instantiated test, name chooses the reader by extension, and claimMore rewrites
// the written file so its header claims far more sound.
struct LyingHeaderCase {
    const char* label;
    const char* name;
    int writeFormat;
    std::function<void(std::vector<uint8_t>&)> claimMore;
};

class SVAudioFileLoaderLyingHeaderTest : public ::testing::TestWithParam<LyingHeaderCase> {};

// A small file whose header claims hundreds of megabytes of sound: the loader keeps what
// the file really holds and never allocates what it claims.
TEST_P(SVAudioFileLoaderLyingHeaderTest, AllocatesOnlyTheSoundTheFileHolds) {
    TemporaryDirectory directory;
    const std::string path = directory.file(GetParam().name);
    // 0.1 s of mono at 8000 Hz is 800 frames, 1600 bytes as 16-bit PCM.
    ASSERT_TRUE(audiotest::writeTone(path, GetParam().writeFormat, 1, 8000, 0.1));
    rewrite(path, GetParam().claimMore);
    const long before = peakResidentKiB();
    const SVAudioData data = SVLoadAudioFileData(path);
    ASSERT_TRUE(data);
    EXPECT_GE(data.size, 800u * 2u);
    // The upper bound allows 4608 extra frames beyond the 800 written.
    EXPECT_LE(data.size, 2u * (800u + 4608u));
    // 64 * 1024 KiB is far below the hundreds of megabytes the header claims, so allocating the
    // claimed size would fail this check.
    EXPECT_LT(peakResidentKiB() - before, 64 * 1024) << "KiB more at the peak";
}

INSTANTIATE_TEST_SUITE_P(
    Claims, SVAudioFileLoaderLyingHeaderTest,
    ::testing::Values(
        // The "data" chunk's length: 0x7ffffff0 bytes.
        LyingHeaderCase{"Wav", "claims.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                        [](std::vector<uint8_t>& bytes) {
                            // Takes the first "data" found in the file as the chunk tag. Its
                            // 4-byte little-endian length follows it.
                            const std::string text(bytes.begin(), bytes.end());
                            const size_t data = text.find("data");
                            ASSERT_NE(data, std::string::npos);
                            // Writes f0 ff ff 7f, which reads little-endian as 0x7ffffff0.
                            for (int i = 0; i < 4; ++i) bytes[data + 4 + size_t(i)] = i == 3 ? 0x7f : (i == 0 ? 0xf0 : 0xff);
                        }},
        // STREAMINFO's 36-bit total of samples (from byte 21's low half): 2^28 frames, 512 MiB as 16-bit PCM.
        LyingHeaderCase{"Flac", "claims.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                        [](std::vector<uint8_t>& bytes) {
                            // Bytes 21 to 25 must exist. FLAC requires STREAMINFO to be the first
                            // metadata block, so its sample count sits at this fixed offset.
                            ASSERT_GT(bytes.size(), 26u);
                            // Clearing the low half of byte 21 zeroes the top 4 bits of the count.
                            // Writing 0x10, 0, 0, 0 into bytes 22 to 25 then gives 0x010000000 =
                            // 2^28.
                            bytes[21] &= 0xf0;
                            bytes[22] = 0x10;
                            for (size_t i = 23; i < 26; ++i) bytes[i] = 0;
                        }}),
    [](const auto& info) { return std::string(info.param.label); });

/// Writes a one-second tone as a constant-bit-rate MP3; libsndfile's encoder then writes a
/// gapless ("Info") header only for some rates and channel counts. Answers libsndfile's
/// length of the file in frames, 0 when it cannot write it.
int64_t writeConstantRateMp3(const std::string& path, int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return 0;
    // Constant bit rate is chosen before any samples are written.
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    const std::vector<uint8_t> tone = audiotest::tone16(1.0, rate, channels);
    // Writes rate frames, which is exactly one second.
    sf_writef_short(file, reinterpret_cast<const int16_t*>(tone.data()), sf_count_t(rate));
    sf_close(file);
    // Reopens the file for reading, because the expected length is the one libsndfile reports when
    // it reads the file back.
    SF_INFO read{};
    file = sf_open(path.c_str(), SFM_READ, &read);
    if (!file) return 0;
    sf_close(file);
    return read.frames;
}

// True when the bytes contain "Info" or "Xing" anywhere in the file.
bool holdsGaplessHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find("Info") != std::string::npos || bytes.find("Xing") != std::string::npos;
}

// Without a gapless header libsndfile's length is its estimate, a little past the last frame
// that decodes; the loaded sound lasts exactly that long, as it does with the header.
TEST(SVAudioFileLoader, AnMp3LastsAsManyFramesAsLibsndfileSaysWithOrWithoutAGaplessHeader) {
    const struct {
        int rate, channels;
        bool header;
    } cases[] = {{22050, 1, false}, {11025, 1, false}, {44100, 1, true}, {22050, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channel(s)");
        TemporaryDirectory directory;
        const std::string path = directory.file("tone.mp3");
        const int64_t frames = writeConstantRateMp3(path, c.rate, c.channels);
        ASSERT_GT(frames, 0);
        ASSERT_EQ(holdsGaplessHeader(path), c.header);
        const SVAudioData data = SVLoadAudioFileData(path);
        ASSERT_TRUE(data);
        // The loaded sound is 16-bit, so frames are bytes / (2 * channels), and they must equal
        // libsndfile's count exactly.
        EXPECT_EQ(int64_t(data.size / uint32_t(2 * c.channels)), frames);
    }
}

// Reads the game's shipped resources: three effects that must be 16-bit mono at 44100 Hz, and a
// song.
TEST(SVAudioFileLoader, ReadsTheGameSounds) {
    for (const char* name : {"sound1.wav", "click.wav", "fireworkEnd.wav"}) {
        SCOPED_TRACE(name);
        const SVAudioData data = SVLoadAudioFileData(glintorResourceDir() + "/" + name);
        ASSERT_TRUE(data);
        EXPECT_EQ(data.format, 0x1101);
        EXPECT_EQ(data.frequency, 44100);
    }
    const SVAudioData song = SVLoadAudioFileData(glintorResourceDir() + "/song1.mp3");
    ASSERT_TRUE(song);
    // Bytes / 2 / 44100 in whole units: for example, 2,646,000 bytes give 30.
    EXPECT_GE(song.size / 2 / 44100, 30u);   // at least 30 s of music
}

}  // namespace
