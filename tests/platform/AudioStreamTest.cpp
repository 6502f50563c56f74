// STD
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// libsndfile
#include <sndfile.h>

// Platform
#include "platform/AudioFileReader.h"
#include "platform/AudioStream.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::AudioStream;

// Frame n of a test file holds n + 1 in its first channel and −(n + 1) in its second, so
// any frame read can be told where it came from, and silence stands out.
int16_t sampleAt(int64_t frame, int channel) { return int16_t(channel == 0 ? frame + 1 : -(frame + 1)); }

std::unique_ptr<AudioStream> openRamp(const TemporaryDirectory& directory, int64_t frames, int channels) {
    const std::string path = directory.file("ramp.wav");
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return nullptr;
    std::vector<int16_t> samples;
    for (int64_t n = 0; n < frames; ++n) {
        for (int c = 0; c < channels; ++c) samples.push_back(sampleAt(n, c));
    }
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    std::unique_ptr<platform::AudioFileReader> reader = platform::AudioFileReader::open(path);
    return reader ? std::make_unique<AudioStream>(std::move(reader)) : nullptr;
}

/// Everything left in the stream, read chunk frames at a time.
std::vector<int16_t> readAll(AudioStream& stream, int64_t chunk) {
    std::vector<int16_t> all;
    std::vector<int16_t> buffer(size_t(chunk * stream.channels()));
    while (const int64_t frames = stream.read(buffer.data(), chunk)) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + frames * stream.channels());
    }
    return all;
}

/// The file's frames from position on (positions go on across runs), count frames.
std::vector<int16_t> expected(int64_t length, int channels, int64_t position, int64_t count) {
    std::vector<int16_t> samples;
    for (int64_t p = position; p < position + count; ++p) {
        for (int c = 0; c < channels; ++c) samples.push_back(sampleAt(p % length, c));
    }
    return samples;
}

TEST(AudioStreamTest, RunsFollowEachOtherWithoutAGapWhateverTheReadSize) {
    struct Case {
        int64_t length;
        int channels;
        int loops;
        int64_t chunk;
    };
    const Case cases[] = {
        {100, 1, 0, 7},     // one run, reads that do not divide it
        {100, 1, 2, 7},     // seams inside reads
        {100, 2, 2, 100},   // reads exactly a run long, stereo
        {100, 1, 2, 1000},  // one read longer than every run together
        {30, 2, 5, 64},     // a file shorter than one read: several seams in each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " frames, " << c.loops << " loops, reads of " << c.chunk);
        TemporaryDirectory directory;
        std::unique_ptr<AudioStream> stream = openRamp(directory, c.length, c.channels);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->lengthInFrames(), c.length);
        stream->setNumberOfLoops(c.loops);
        const int64_t total = c.length * (c.loops + 1);
        EXPECT_EQ(readAll(*stream, c.chunk), expected(c.length, c.channels, 0, total));
        EXPECT_TRUE(stream->atEnd());
        EXPECT_EQ(stream->position(), total);
    }
}

TEST(AudioStreamTest, LoopsForeverWhenTheCountIsNegative) {
    TemporaryDirectory directory;
    std::unique_ptr<AudioStream> stream = openRamp(directory, 30, 1);
    ASSERT_NE(stream, nullptr);
    stream->setNumberOfLoops(-1);
    std::vector<int16_t> buffer(640);
    EXPECT_EQ(stream->read(buffer.data(), 640), 640);
    EXPECT_EQ(buffer, expected(30, 1, 0, 640));
    EXPECT_FALSE(stream->atEnd());
    EXPECT_EQ(stream->position(), 640);
}

TEST(AudioStreamTest, SeekGoesToAPlaceInAnyRunAndKeepsTheRunsLeft) {
    struct Case {
        int64_t seekTo;
        int64_t readsFrom;   // the position the stream lands on
    };
    const Case cases[] = {
        {150, 150},    // the middle of the second of three runs
        {-5, 0},       // before the start
        {1000, 300},   // past the last run: at the end
        {100, 100},    // the first frame of a run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seekTo);
        TemporaryDirectory directory;
        std::unique_ptr<AudioStream> stream = openRamp(directory, 100, 1);
        ASSERT_NE(stream, nullptr);
        stream->setNumberOfLoops(2);
        std::vector<int16_t> buffer(250);
        stream->read(buffer.data(), 250);
        EXPECT_TRUE(stream->seek(c.seekTo));
        EXPECT_EQ(stream->position(), c.readsFrom);
        EXPECT_EQ(readAll(*stream, 64), expected(100, 1, c.readsFrom, 300 - c.readsFrom));
    }
}

TEST(AudioStreamTest, AFileWithoutFramesEndsAtOnceEvenWhenLoopingForever) {
    TemporaryDirectory directory;
    std::unique_ptr<AudioStream> stream = openRamp(directory, 0, 1);
    ASSERT_NE(stream, nullptr);
    stream->setNumberOfLoops(-1);
    int16_t sample = 0;
    EXPECT_EQ(stream->read(&sample, 1), 0);
    EXPECT_TRUE(stream->atEnd());
}

}  // namespace
