// GoogleTest
#include <gtest/gtest.h>

// STD
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Platform
#include "platform/DisplayLink.h"
#include "platform/RunLoop.h"

namespace {

using platform::RunLoop;

// Each test owns a loop whose manual clock starts at 100, so every time below is 100 plus a delay;
// log records the callbacks in the order they ran.
class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { loop.useManualClock(100); }
    RunLoop loop;
    std::vector<std::string> log;
};

TEST_F(RunLoopTest, PostedTasksRunInOrderAtTheNextPass) {
    // post only queues the task; nothing runs before runPass.
    loop.post([this] { log.push_back("a"); });
    loop.post([this] {
        log.push_back("b");
        // A task posted while a pass runs waits for the following pass, so one pass runs only what
        // was queued when it began.
        loop.post([this] { log.push_back("posted during the pass"); });
    });
    EXPECT_TRUE(log.empty());
    loop.runPass();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    loop.runPass();
    EXPECT_EQ(log.back(), "posted during the pass");
}

// The calls fall due at 100.1, at 100.5 (two, one of them cancelled) and at 101.0. Advancing to
// 100.09 is short of 100.1. Advancing to 100.5 runs the 0.1 call and the surviving 0.5 call.
// Advancing to 200 runs the 1.0 call, and advancing to 300 shows it ran only once.
TEST_F(RunLoopTest, DelayedCallsRunOnceInDueOrderAndCanBeCancelled) {
    loop.performAfterDelay(1.0, [this] { log.push_back("1.0"); });
    const RunLoop::Id cancelled = loop.performAfterDelay(0.5, [this] { log.push_back("cancelled"); });
    loop.performAfterDelay(0.5, [this] { log.push_back("0.5"); });
    loop.performAfterDelay(0.1, [this] { log.push_back("0.1"); });
    loop.cancel(cancelled);
    loop.cancel(9999);  // unknown: ignored

    loop.advanceTo(100.09);
    EXPECT_TRUE(log.empty());
    loop.advanceTo(100.5);
    EXPECT_EQ(log, (std::vector<std::string>{"0.1", "0.5"}));
    loop.advanceTo(200);
    loop.advanceTo(300);
    EXPECT_EQ(log, (std::vector<std::string>{"0.1", "0.5", "1.0"}));
}

// The reset drops the queued post and the delayed call and switches the manual clock off. The
// frame source stays registered, so after the clock is restarted at 200, advancing 0.3 past it
// fires the 0.25 frame alone.
TEST_F(RunLoopTest, ResetForTestingDropsWhatIsPendingAndLeavesTheManualClock) {
    loop.post([this] { log.push_back("posted"); });
    loop.performAfterDelay(0.5, [this] { log.push_back("delayed"); });
    loop.addFrameSource(0.25, [this](double) { log.push_back("frame"); });

    loop.resetForTesting();
    EXPECT_FALSE(loop.hasManualClock());
    loop.useManualClock(200);
    loop.advanceTo(200.3);
    EXPECT_EQ(log, (std::vector<std::string>{"frame"})) << "the frame source stays with its owner";
}

TEST_F(RunLoopTest, CallsDueAtTheSameTimeRunInPostingOrder) {
    // All seven fall due at 100.25; ties run in the order they were scheduled.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) loop.performAfterDelay(0.25, [this, name] { log.push_back(name); });
    loop.advanceTo(101);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
}

TEST_F(RunLoopTest, DelayedCallMayScheduleAndCancelOthers) {
    RunLoop::Id victim = 0;
    // The call due at 100.1 cancels the one due at 100.2 before it can run, and it schedules a
    // zero-delay call. That call still runs within the same advance to 101.
    loop.performAfterDelay(0.1, [&] {
        log.push_back("first");
        loop.cancel(victim);
        loop.performAfterDelay(0, [this] { log.push_back("chained"); });
    });
    // victim is filled in before the clock moves, so the reference captured above already holds
    // its id when the first call runs.
    victim = loop.performAfterDelay(0.2, [this] { log.push_back("victim"); });
    loop.advanceTo(101);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "chained"}));
}

TEST_F(RunLoopTest, AfterPassObserversRunAfterEveryPass) {
    int passes = 0;
    // The observer runs after the tasks of a pass, so the posted task still sees 0. It runs once
    // for runPass and once for the pass that advanceTo drives, giving 2.
    loop.addAfterPassObserver([&] { ++passes; });
    loop.post([&] { EXPECT_EQ(passes, 0); });
    loop.runPass();
    loop.advanceTo(101);
    EXPECT_EQ(passes, 2);
}

TEST_F(RunLoopTest, DisplayLinkFiresAtItsIntervalWithTheClockAsTimestamp) {
    std::vector<double> stamps;
    platform::DisplayLink link([&](double t) { stamps.push_back(t); });
    link.setFrameInterval(15);  // a quarter second
    link.addToRunLoop(loop);
    loop.advanceTo(100.2);
    EXPECT_TRUE(stamps.empty());
    loop.advanceTo(100.25);
    loop.advanceTo(100.3);
    loop.advanceTo(101.7);  // late: one frame, not a burst of the missed ones
    // Each stamp is the clock's time when the frame fired. After 100.25 the next frame is due at
    // 100.5, so 100.3 fires nothing, and 101.7 fires a single late frame.
    EXPECT_EQ(stamps, (std::vector<double>{100.25, 101.7}));
    EXPECT_EQ(link.timestamp(), 101.7);
    // After invalidate the link is off the loop, and advancing to 105 adds no frame.
    link.invalidate();
    loop.advanceTo(105);
    EXPECT_EQ(stamps.size(), 2u);
}

TEST_F(RunLoopTest, DisplayLinkDestroyedFromItsOwnCallbackIsSafe) {
    // link must already exist for the lambda below to capture it by reference, so a placeholder
    // with no callback comes first and is replaced.
    auto link = std::make_unique<platform::DisplayLink>(nullptr);
    int frames = 0;
    link = std::make_unique<platform::DisplayLink>([&](double) {
        ++frames;
        // The callback destroys the very link running it. The second advance then fires nothing,
        // leaving one frame and a null pointer.
        link.reset();
    });
    link->addToRunLoop(loop);
    loop.advanceTo(101);
    loop.advanceTo(102);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(link, nullptr);
}

// run on a manual clock jumps from one due time to the next without waiting. Frames fall every
// 0.25 from 100.25, and the 0.6 call (due at 100.6) runs after two frames. The stop at 101.1 ends
// run after four frames, with now() at 101.1.
TEST_F(RunLoopTest, RunOnTheManualClockStepsFramesAndDelayedCallsWithoutWaiting) {
    std::vector<double> stamps;
    platform::DisplayLink link([&](double t) {
        stamps.push_back(t);
        // Slow work in a frame does not move the next frame's time.
        std::this_thread::sleep_for(std::chrono::milliseconds(stamps.size() == 2 ? 30 : 0));
    });
    link.setFrameInterval(15);
    link.addToRunLoop(loop);
    loop.performAfterDelay(0.6, [&] { log.push_back("0.6 at " + std::to_string(stamps.size())); });
    loop.performAfterDelay(1.1, [&] { loop.stop(); });
    loop.run();
    EXPECT_EQ(stamps, (std::vector<double>{100.25, 100.5, 100.75, 101.0}));
    EXPECT_EQ(log, (std::vector<std::string>{"0.6 at 2"}));
    EXPECT_DOUBLE_EQ(loop.now(), 100 + 1.1);
}

// On the real clock, run blocks until a posted stop reaches it. The two posts from the other
// thread run in order, so ran is set before stop. Both ran and stop are handled on this thread
// inside run.
TEST(RunLoopRealClock, RunReturnsAfterStopFromAnotherThreadAndRunsPostedTasks) {
    RunLoop loop;
    bool ran = false;
    std::thread other([&] {
        loop.post([&] { ran = true; });
        loop.post([&] { loop.stop(); });
    });
    loop.run();
    other.join();
    EXPECT_TRUE(ran);
}

}  // namespace
