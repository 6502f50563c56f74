// The ring of buffers on openal-soft's wave output (AudioTestSupport.h), which plays in real time.

// STD
#include <chrono>
#include <thread>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/AudioFileReader.h"
#include "platform/openal/OpenALStream.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/platform/openal/OpenALTestContext.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::OpenALStream;

// kBufferFrames is the number of frames in one buffer of the ring: the output rate times
// kBufferSeconds, truncated by the int64_t cast, so every position checked below is a whole count
// of buffers.
constexpr int kRate = audiotest::WaveOutput::kRate;
constexpr int64_t kBufferFrames = int64_t(kRate * OpenALStream::kBufferSeconds);

class OpenALStreamTest : public ::testing::Test {
protected:
    // Writes a mono 16-bit PCM WAV tone of the given length into the test's directory, then opens
    // it and hands it to OpenALStream::create with its loop count set. It returns nullptr if the
    // tone cannot be written or read back, and it does not check the context itself.
    std::unique_ptr<OpenALStream> open(double seconds, int loops) {
        const std::string path = directory.file("tone.wav");
        if (!audiotest::writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, seconds)) return nullptr;
        std::unique_ptr<platform::AudioFileReader> reader = platform::AudioFileReader::open(path);
        if (!reader) return nullptr;
        auto stream = std::make_unique<platform::AudioStream>(std::move(reader));
        stream->setNumberOfLoops(loops);
        return OpenALStream::create(std::move(stream));
    }

    /// A stream with its ring filled and its source playing; nullptr when any of it fails.
    std::unique_ptr<OpenALStream> playing(double seconds, int loops) {
        // Without an open context no stream is made at all, so a test's ASSERT_NE stops it before
        // any OpenAL call.
        std::unique_ptr<OpenALStream> stream = al.isOpen() ? open(seconds, loops) : nullptr;
        if (!stream) return nullptr;
        // restart fills the ring before play starts, so the source has kBufferCount buffers queued
        // from frame 0.
        stream->restart();
        return stream->play() ? std::move(stream) : nullptr;
    }

    // Asks OpenAL for the source's state directly; if the query fails, 0 is returned, which
    // matches no AL state constant.
    static ALint state(const OpenALStream& stream) {
        ALint state = 0;
        alGetSourcei(stream.source(), AL_SOURCE_STATE, &state);
        return state;
    }

    static void sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    /// Waits until done answers true. The output mixes in real time on a thread of its own,
    /// which a busy machine may hold back, so waits have no fixed length; ctest's limit ends a hang.
    template <typename Done>
    static void waitUntil(Done done) {
        while (!done()) sleep(10);
    }

    // Members are destroyed in reverse order of declaration, so al closes its device, finishing
    // any wave capture, before directory goes.
    TemporaryDirectory directory;
    OpenALTestContext al;
};

TEST_F(OpenALStreamTest, KeepsOneRingOfDecodedSoundAheadOfWhatIsHeard) {
    ASSERT_TRUE(al.isOpen());
    std::unique_ptr<OpenALStream> stream = open(5.0, 0);
    ASSERT_NE(stream, nullptr);
    stream->restart();
    // The five-second tone is longer than the ring, so restart decodes exactly kBufferCount
    // buffers and no more.
    EXPECT_EQ(stream->stream().position(), OpenALStream::kBufferCount * kBufferFrames) << "a second, not the file";
    EXPECT_EQ(stream->playedPosition(), 0);
    ASSERT_TRUE(stream->play());
    // More than one buffer must have been heard, so that at least one buffer is spent and refill
    // has something to requeue.
    waitUntil([&] { return stream->playedPosition() > kBufferFrames; });
    ASSERT_TRUE(stream->refill());
    const int64_t heard = stream->playedPosition();
    EXPECT_GT(heard, kBufferFrames);
    EXPECT_GT(stream->stream().position(), OpenALStream::kBufferCount * kBufferFrames);
    // Decoding never runs more than one full ring ahead of what has been heard.
    EXPECT_LE(stream->stream().position() - heard, OpenALStream::kBufferCount * kBufferFrames);
}

TEST_F(OpenALStreamTest, AnUnderrunPlaysOnFromWhereTheRingRanDry) {
    std::unique_ptr<OpenALStream> stream = playing(5.0, 0);
    ASSERT_NE(stream, nullptr);
    // No refill is called here, so the source stops once all kBufferCount queued buffers have
    // played.
    waitUntil([&] { return state(*stream) == AL_STOPPED; });  // the ring ran dry, with no refill
    EXPECT_TRUE(stream->refill());
    EXPECT_EQ(state(*stream), AL_PLAYING);
    const int64_t ranDry = OpenALStream::kBufferCount * kBufferFrames;
    EXPECT_GE(stream->playedPosition(), ranDry);
    // After the underrun, the heard position resumes within one buffer past the ring's end, rather
    // than counting the spent buffers a second time.
    EXPECT_LT(stream->playedPosition(), ranDry + kBufferFrames) << "not the played buffers again";
}

TEST_F(OpenALStreamTest, PlayingWhilePlayingKeepsThePlace) {
    std::unique_ptr<OpenALStream> stream = playing(5.0, 0);
    ASSERT_NE(stream, nullptr);
    waitUntil([&] { return stream->playedPosition() >= kBufferFrames; });
    const int64_t before = stream->playedPosition();
    ASSERT_TRUE(stream->play());
    EXPECT_GE(stream->playedPosition(), before);
}

TEST_F(OpenALStreamTest, EndsOnceEveryLoopHasBeenHeard) {
    std::unique_ptr<OpenALStream> stream = playing(0.3, 1);
    ASSERT_NE(stream, nullptr);
    waitUntil([&] { return !stream->refill(); });
    EXPECT_TRUE(stream->stream().atEnd());
    // One loop plays the 0.3-second file twice, so decoding ends at twice the file's truncated
    // frame count.
    EXPECT_EQ(stream->stream().position(), 2 * int64_t(0.3 * kRate));
    EXPECT_EQ(state(*stream), AL_STOPPED);
}

}  // namespace
