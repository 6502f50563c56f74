// STD
#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/NotificationCenter.h"

// Sonavel
#include "audio/SVBufferLoadRequest.h"
#include "audio/SVBufferManager.h"
#include "audio/SVSoundEngine.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/FailedFileRun.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// Each test gets its own engine, a manager bound to it, and four 0.05-second mono 16-bit tones at
// 22050 Hz named a to d in a fresh temporary directory.
class SVBufferManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = vxNew<SVSoundEngine>();
        manager = vxNew<SVBufferManager>([&](SVBufferManager& m) { return m.initWithEngine(engine); });
        for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
            ASSERT_TRUE(audiotest::writeTone(directory.file(name), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.05));
        }
    }

    // Members are destroyed in reverse order, so the manager and engine go before the directory
    // that holds their files is removed.
    TemporaryDirectory directory;
    Ref<SVSoundEngine> engine;
    Ref<SVBufferManager> manager;
};

// Ids follow first-request order (a 0, b 1, c 2). Asking again for b returns its existing 1
// instead of a new id. With false as the second argument, a file not yet held (d) answers -1
// rather than being loaded.
TEST_F(SVBufferManagerTest, GivesIdsInOrderAndRecyclesReleasedOnes) {
    EXPECT_EQ(manager->bufferForFile(directory.file("a.wav"), true), 0);
    EXPECT_EQ(manager->bufferForFile(directory.file("b.wav"), true), 1);
    EXPECT_EQ(manager->bufferForFile(directory.file("c.wav"), true), 2);
    EXPECT_EQ(manager->bufferForFile(directory.file("b.wav"), true), 1);
    EXPECT_EQ(manager->bufferForFile(directory.file("d.wav"), false), -1);

    // Releasing b unloads engine buffer 1 and frees the id, so d then reuses 1 and the next fresh
    // id stays 3; releasing a path never requested is only checked to return.
    manager->releaseBufferForFile(directory.file("b.wav"));
    EXPECT_FALSE(engine->validateBufferId(1));
    EXPECT_EQ(manager->bufferForFile(directory.file("b.wav"), false), -1);
    EXPECT_EQ(manager->bufferForFile(directory.file("d.wav"), true), 1);
    EXPECT_EQ(manager->nextBufferId(), 3);
    manager->releaseBufferForFile(directory.file("never.wav"));
}

// While late.wav is missing each attempt fails with -1, yet the counter reads 2 after three tries.
// The id 1 taken on the first try is kept for that file, and the successful load later takes that
// same 1 without moving the counter.
TEST_F(SVBufferManagerTest, FailedLoadIsRetriedWithTheSameIdUntilTheFileAppears) {
    const std::string late = directory.file("late.wav");
    EXPECT_EQ(manager->bufferForFile(directory.file("a.wav"), true), 0);
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(manager->bufferForFile(late, true), -1);
    EXPECT_EQ(manager->nextBufferId(), 2);
    ASSERT_TRUE(audiotest::writeTone(late, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.05));
    EXPECT_EQ(manager->bufferForFile(late, true), 1);
    EXPECT_EQ(manager->nextBufferId(), 2);
}

// Needs a working device, since the outcome depends on the engine accepting the data. The 24-bit
// file is the refused one and the 16-bit one the accepted one; the shared helper gets both
// contents and a probe that counts a load as good when it yields an id of 0 or more.
TEST_F(SVBufferManagerTest, ARefusedFileIsDecodedOnceUntilItChanges) {
    if (!engine->functioning()) GTEST_SKIP() << "no OpenAL device";
    // Both calls write through the same scratch path and read it straight back, so each vector is
    // read before the next format overwrites it.
    const auto bytesOf = [&](int format) {
        const std::string path = directory.file("tone");
        EXPECT_TRUE(audiotest::writeTone(path, format, 1, 22050, 0.05));
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::vector<uint8_t> deep = bytesOf(SF_FORMAT_WAV | SF_FORMAT_PCM_24), good = bytesOf(SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    failed_file::expectDecodedOnceUntilChanged(directory.file("deep.wav"), deep, good,
                                               [&] { return manager->bufferForFile(directory.file("deep.wav"), true) >= 0; });
}

// The observer is added before the load starts so a quick loader cannot post completion unseen; a
// promise can be set only once, so a second completion post would throw inside the callback.
TEST_F(SVBufferManagerTest, AsynchronousLoadReportsProgressAndCompletion) {
    std::promise<void> completed;
    std::atomic<float> progressAtCompletion{0};
    std::thread::id postingThread;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kSVN_AsynchLoadComplete, nullptr, [&](const platform::Notification& n) {
            postingThread = std::this_thread::get_id();
            progressAtCompletion = engine->asynchLoadProgress();
            completed.set_value();
        });
    std::vector<Ref<SVBufferLoadRequest>> requests;
    requests.push_back(SVBufferLoadRequest::requestWith(10, directory.file("a.wav")));
    requests.push_back(SVBufferLoadRequest::requestWith(11, directory.file("missing.wav")));
    requests.push_back(SVBufferLoadRequest::requestWith(12, directory.file("c.wav")));
    // Id 70 lies past the initial 64-slot table, so the table grows by a step of sixteen to 80, as
    // checked at the end.
    requests.push_back(SVBufferLoadRequest::requestWith(70, directory.file("d.wav")));
    engine->loadBuffersAsynchronously(requests);

    // No bound of our own: a loader that never finishes is left to the run's time limit.
    completed.get_future().wait();
    // Removed before the test returns because the callback captures locals by reference.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Completion is posted from the loader's thread, not the one that started the load.
    EXPECT_NE(postingThread, std::this_thread::get_id());
    // Progress reads 1 when completion is posted even though the missing file failed; only the
    // failed id stays invalid.
    EXPECT_EQ(progressAtCompletion.load(), 1.0f);
    EXPECT_TRUE(engine->validateBufferId(10));
    EXPECT_FALSE(engine->validateBufferId(11));
    EXPECT_TRUE(engine->validateBufferId(12));
    EXPECT_TRUE(engine->validateBufferId(70));
    EXPECT_EQ(engine->bufferTotal(), 80);
}

// Ids are the request indices 0 to 3. The loop polls every 100 microseconds and records a value
// only when it differs from the last one recorded, until it reads exactly 1.
TEST_F(SVBufferManagerTest, AsynchronousProgressStepsByAQuarterPerRequestFailedOrNot) {
    std::vector<Ref<SVBufferLoadRequest>> requests;
    // Long files decode slowly enough for the steps to be seen; whether each is seen is luck,
    // so the test checks that nothing but the quarter steps ever shows, in order.
    for (const char* name : {"song1.mp3", "missing.mp3", "song2.mp3", "highest.mp3"}) {
        requests.push_back(SVBufferLoadRequest::requestWith(int(requests.size()), name));
    }
    engine->loadBuffersAsynchronously(requests);
    std::vector<float> seen;
    for (;;) {
        const float progress = engine->asynchLoadProgress();
        if (seen.empty() || seen.back() != progress) seen.push_back(progress);
        if (progress == 1.0f) break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0f);
    for (size_t i = 0; i < seen.size(); ++i) {
        // A value times 4 equals its floor only for whole quarters: 0.5 gives 2, while 0.3 would
        // give 1.2. Together with the strict increase, this allows only 0, 0.25, 0.5, 0.75 and 1,
        // in that order.
        EXPECT_EQ(seen[i] * 4, std::floor(seen[i] * 4)) << seen[i];
        if (i > 0) {
            EXPECT_GT(seen[i], seen[i - 1]);
        }
    }
    EXPECT_TRUE(engine->validateBufferId(0));
    EXPECT_FALSE(engine->validateBufferId(1));
    EXPECT_TRUE(engine->validateBufferId(3));
}

TEST_F(SVBufferManagerTest, ReleasingTheEngineStopsItsLoaderAndJoinsIt) {
    std::vector<Ref<SVBufferLoadRequest>> requests;
    for (const char* name : {"song1.mp3", "song2.mp3", "highest.mp3"}) {
        requests.push_back(SVBufferLoadRequest::requestWith(int(requests.size()), name));
    }
    // Sampled from the first request only and applied to all three, which were created the same
    // way.
    const uint32_t heldBefore = requests.front()->retainCount();
    engine->loadBuffersAsynchronously(requests);
    // Both references the test holds on the engine are dropped while the loader may still be
    // decoding; equal counts afterwards show the loader let go of every request.
    manager.reset();
    engine.reset();
    // The loader is gone with the engine, not left running with the requests (and the engine).
    for (const Ref<SVBufferLoadRequest>& request : requests) EXPECT_EQ(request->retainCount(), heldBefore);
}

}  // namespace
