// The long-audio player on openal-soft's wave output (AudioTestSupport.h), which plays in
// real time and lets the tests read back every sample that was played.

// STD
#include <chrono>
#include <cmath>
#include <thread>

// GoogleTest
#include <gtest/gtest.h>

// OpenAL
#include <AL/alc.h>
#include <AL/alext.h>

// Platform
#include "platform/LongAudioPlayer.h"
#include "platform/RunLoop.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/platform/openal/OpenALTestContext.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::LongAudioPlayer;

constexpr int kRate = audiotest::WaveOutput::kRate;

void sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

/// Runs the main loop until a finished handler ends the run: the output plays in
/// real time on a thread a busy machine may hold back, so the wait has no fixed length
/// (ctest's limit ends a hang).
void runMainLoopUntilFinished() { platform::RunLoop::main().run(); }

/// Wall-clock seconds since start: the most a player can have moved on since then, so
/// bounds on its place hold however slowly the test runs.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The mixer may run an update ahead of the clock.
constexpr double kMixAhead = 0.1;

class OpenALLongAudioPlayerTest : public ::testing::Test {
protected:
    /// A player of a tone file of frames frames at kRate, counting its finishes.
    std::unique_ptr<LongAudioPlayer> open(int64_t frames, double frequency = 440.0) {
        const std::string path = directory.file("tone" + std::to_string(files++) + ".wav");
        if (!audiotest::writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, double(frames) / kRate, frequency)) {
            return nullptr;
        }
        std::unique_ptr<LongAudioPlayer> player = LongAudioPlayer::create(path);
        if (player) {
            player->setFinishedHandler([this] {
                ++finishes;
                platform::RunLoop::main().stop();
            });
        }
        return player;
    }

    TemporaryDirectory directory;
    int files = 0;
    int finishes = 0;
};

TEST_F(OpenALLongAudioPlayerTest, PlaysEveryLoopWithoutAGapAndFinishesOnce) {
    // 441 Hz is a whole number of cycles in each file, so the runs join into one sine.
    const double frequency = 441.0;
    struct Case {
        int64_t frames;
        int loops;
    };
    const Case cases[] = {
        {2200, 9},    // shorter than one buffer of the ring: seams inside buffers
        {26400, 1},   // longer than the whole ring: refills while it plays, one seam
    };
    const audiotest::WaveOutput& capture = audiotest::WaveOutput::process();
    {
        OpenALTestContext al;
        ASSERT_TRUE(al.isOpen());
        for (const Case& c : cases) {
            std::unique_ptr<LongAudioPlayer> player = open(c.frames, frequency);
            ASSERT_NE(player, nullptr);
            EXPECT_DOUBLE_EQ(player->duration(), double(c.frames) / kRate);
            player->setNumberOfLoops(c.loops);
            finishes = 0;
            ASSERT_TRUE(player->play());
            runMainLoopUntilFinished();
            sleep(100);   // room for a wrong second finish to arrive
            platform::RunLoop::main().runPass();
            EXPECT_EQ(finishes, 1) << c.frames << " frames";
            EXPECT_FALSE(player->isPlaying());
            sleep(200);   // silence between the cases
        }
    }   // closing the device finishes the file

    const std::vector<float> heard = capture.firstChannel();
    const std::vector<audiotest::Burst> bursts = audiotest::findBursts(heard, kRate);
    ASSERT_EQ(bursts.size(), std::size(cases));
    const double step = 2 * M_PI * frequency / kRate;
    for (size_t i = 0; i < bursts.size(); ++i) {
        SCOPED_TRACE(cases[i].frames);
        const auto expectedFrames = double(cases[i].frames * (cases[i].loops + 1));
        EXPECT_NEAR(double(bursts[i].end - bursts[i].start), expectedFrames, 2 * kRate / 100.0);
        // Fit one sine to the whole burst (the edges' 10 ms windows left out): a gap, a
        // repeated or a dropped frame anywhere shows as a large difference from it.
        const size_t first = bursts[i].start + kRate / 50;
        const size_t last = bursts[i].end - kRate / 50;
        double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
        for (size_t n = first; n < last; ++n) {
            const double s = std::sin(step * double(n)), c = std::cos(step * double(n));
            ss += s * s, sc += s * c, cc += c * c, xs += heard[n] * s, xc += heard[n] * c;
        }
        const double det = ss * cc - sc * sc;
        const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
        double worst = 0;
        for (size_t n = first; n < last; ++n) {
            worst = std::max(worst, std::fabs(heard[n] - a * std::sin(step * double(n)) - b * std::cos(step * double(n))));
        }
        EXPECT_GT(std::hypot(a, b), 0.2);
        EXPECT_LT(worst, 0.001) << "largest difference from one continuous sine";
    }
}

TEST_F(OpenALLongAudioPlayerTest, CurrentTimeFollowsSeeksPausesAndStops) {
    OpenALTestContext al;
    ASSERT_TRUE(al.isOpen());
    std::unique_ptr<LongAudioPlayer> player = open(3 * kRate);
    ASSERT_NE(player, nullptr);

    // Stopped: a seek only says where playing starts.
    for (const double bad : {-1.0, std::nan("")}) {
        player->setCurrentTime(bad);
        EXPECT_EQ(player->currentTime(), 0.0) << bad;
    }
    player->setCurrentTime(1.0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(player->play());
    EXPECT_GE(player->currentTime(), 1.0);
    EXPECT_LT(player->currentTime(), 1.0 + secondsSince(start) + kMixAhead);

    // Playing: it jumps there and plays on.
    start = std::chrono::steady_clock::now();
    player->setCurrentTime(2.5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GE(player->currentTime(), 2.5);
    EXPECT_LT(player->currentTime(), 2.5 + secondsSince(start) + kMixAhead);

    // Paused: the place holds still, and playing resumes from it.
    player->setCurrentTime(0.5);
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    const double pausedAt = player->currentTime();
    sleep(150);
    EXPECT_EQ(player->currentTime(), pausedAt);
    ASSERT_TRUE(player->play());
    EXPECT_GE(player->currentTime(), pausedAt);

    // Stopped: back to the start.
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(player->play());
    EXPECT_LT(player->currentTime(), secondsSince(start) + kMixAhead);
    EXPECT_EQ(finishes, 0);
}

TEST_F(OpenALLongAudioPlayerTest, LoopsForeverAndANewCountKeepsThePlace) {
    OpenALTestContext al;
    ASSERT_TRUE(al.isOpen());
    std::unique_ptr<LongAudioPlayer> player = open(kRate / 10);
    ASSERT_NE(player, nullptr);
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    sleep(600);
    platform::RunLoop::main().runPass();
    EXPECT_TRUE(player->isPlaying()) << "some six runs later";
    EXPECT_LT(player->currentTime(), 0.1);
    EXPECT_EQ(finishes, 0);

    // From endless to once more: the run being heard plays out, then it finishes.
    player->setNumberOfLoops(0);
    ASSERT_TRUE(player->play());
    runMainLoopUntilFinished();
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(OpenALLongAudioPlayerTest, KeepsStreamingWhileTheMainThreadHasNoContext) {
    OpenALTestContext al;
    ASSERT_TRUE(al.isOpen());
    std::unique_ptr<LongAudioPlayer> player = open(3 * kRate);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->play());
    // As during an interruption, when the audio manager leaves no context current. The test
    // reads the place through a context of its own thread, which the feeder's thread never sees.
    alcMakeContextCurrent(nullptr);
    const auto setThreadContext =
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    ASSERT_NE(setThreadContext, nullptr);
    setThreadContext(al.context());
    // Past the ring's second of sound: a feeder that needed the current context would have run
    // dry there and stayed. The bound only ends such a broken build's wait.
    const auto start = std::chrono::steady_clock::now();
    while (player->currentTime() <= 1.2 && secondsSince(start) < 30) sleep(10);
    setThreadContext(nullptr);
    alcMakeContextCurrent(al.context());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(player->currentTime(), 1.2);
}

}  // namespace
