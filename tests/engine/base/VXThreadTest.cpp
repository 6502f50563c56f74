// GoogleTest
#include <gtest/gtest.h>

// STD
#include <atomic>
#include <future>
#include <thread>

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/base/VXThread.h"
#include "platform/RunLoop.h"

namespace {

class Payload : public VXObject {
    VX_CLASS(Payload)
public:
    bool init() { return true; }
    int value = 0;
};

TEST(VXThreadTest, AWaitFromAnotherThreadReturnsAfterTheBlockRanWithItsObject) {
    platform::RunLoop& loop = platform::RunLoop::main();
    Ref<Payload> payload = vxNew<Payload>();
    payload->value = 7;
    std::atomic<int> seen{0};
    std::atomic<bool> ranOnMain{false};
    std::atomic<int> seenWhenReturned{-1};

    // The worker sends the block to the main thread and waits. Meanwhile the main thread runs its
    // loop, which is what lets the block run. The worker stops the loop only after performBlock
    // has returned.
    std::thread worker([&] {
        VXAutoreleasePool pool;
        VXThread::mainThread()->performBlock(
            [&](VXObject* object) {
                seen = static_cast<Payload*>(object)->value;
                ranOnMain = VXThread::mainThread()->isCurrentThread();
            },
            payload.get(), true);
        // This is read right after the wait returns, so 7 here proves the block finished before
        // performBlock came back.
        seenWhenReturned = seen.load();
        loop.stop();
    });
    // run occupies the main thread until the worker calls stop, and serves the queued block in
    // between.
    loop.run();
    worker.join();
    EXPECT_EQ(seenWhenReturned, 7);
    EXPECT_TRUE(ranOnMain);
    // The carrier let go of the object once the block had run.
    EXPECT_EQ(payload->retainCount(), 1u);
}

TEST(VXThreadTest, AWaitAimedAtTheCurrentThreadRunsInline) {
    bool ran = false;
    // Aimed at the current thread with waiting on, the block has already run when the call
    // returns, with no loop pass in between.
    VXThread::mainThread()->performBlock([&] { ran = true; }, true);
    EXPECT_TRUE(ran);
}

TEST(VXThreadTest, WithoutWaitingTheBlockRunsAtTheNextPass) {
    int runs = 0;
    Ref<Payload> payload = vxNew<Payload>();
    VXThread::mainThread()->performBlock([&] { ++runs; });
    VXThread::mainThread()->performBlock([&](VXObject* object) { runs += object == payload.get() ? 10 : 0; },
                                         payload.get(), false);
    // Without waiting, nothing runs before a loop pass.
    EXPECT_EQ(runs, 0);
    // The carrier keeps the object alive until then.
    EXPECT_EQ(payload->retainCount(), 2u);
    // One pass runs both queued blocks: 1 from the first, plus 10 from the second because it
    // received the payload, for 11.
    platform::RunLoop::main().runPass();
    EXPECT_EQ(runs, 11);
    EXPECT_EQ(payload->retainCount(), 1u);
}

TEST(VXThreadTest, BlocksCanBeSentToAWorkersLoop) {
    platform::RunLoop workerLoop;
    std::promise<std::thread::id> started;
    // The worker publishes its thread id before running its loop, so the VXThread can be bound to
    // that thread.
    std::thread worker([&] {
        started.set_value(std::this_thread::get_id());
        workerLoop.run();
    });
    Ref<VXThread> thread = vxNew<VXThread>(
        [&](VXThread& t) { return t.initWithRunLoop(&workerLoop, started.get_future().get()); });
    std::thread::id ranOn;
    // Waiting from another thread, performBlock returns only after the worker loop ran the block,
    // so ranOn is set when it is read.
    thread->performBlock([&] { ranOn = std::this_thread::get_id(); }, true);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(thread->isCurrentThread());
    // stop ends workerLoop.run so that join can return.
    workerLoop.stop();
    worker.join();
}

}  // namespace
