// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdio>

// Platform
#include "platform/ClockReading.h"

// Glintor
#include "game/app/StartupTiming.h"

namespace {

/// Spins until the calling thread has spent seconds of CPU: a share with work in it.
void spendCpu(double seconds) {
    // Busy-waits on the thread CPU clock until it has grown by the given seconds. Each phase in
    // between therefore holds at least that much CPU.
    const double until = platform::ClockReading::now().thread + seconds;
    while (platform::ClockReading::now().thread < until) {}
}

TEST(StartupTimingTest, TheLineGivesEachShareOnceBothMarksAreIn) {
    // The start reading is taken at construction, and the line stays empty until both marks are
    // in.
    StartupTiming timing(platform::ClockReading::now());
    EXPECT_EQ(timing.line(), "");
    // This call comes before any context is reported, so it must not complete the timing. Only the
    // call after contextMade does.
    timing.firstFramePresented();
    EXPECT_FALSE(timing.isComplete()) << "a first frame with no context reported is no start-up";
    spendCpu(0.002);
    timing.contextMade();
    spendCpu(0.002);
    timing.firstFramePresented();
    ASSERT_TRUE(timing.isComplete());
    double at = 0, cpu[3] = {}, wall[2] = {};
    ASSERT_EQ(std::sscanf(timing.line().c_str(),
                          "glintor: start-up: main at %lf s (cpu %lf ms), gl context +%lf ms (cpu %lf ms), first frame +%lf ms (cpu %lf ms)",
                          &at, &cpu[0], &wall[0], &cpu[1], &wall[1], &cpu[2]),
              6)
        << timing.line();
    EXPECT_GT(at, 0);
    EXPECT_GT(cpu[0], 0) << "the process spent CPU before it was built";
    // Each phase spent 2 ms of thread CPU, so every share, wall or CPU, must be at least 2 ms.
    for (double share : {wall[0], wall[1], cpu[1], cpu[2]}) EXPECT_GE(share, 2);
}

TEST(StartupTimingTest, LaterMarksChangeNothing) {
    StartupTiming timing(platform::ClockReading::now());
    timing.contextMade();
    timing.firstFramePresented();
    const std::string line = timing.line();
    // Repeated marks must leave the finished line untouched.
    timing.contextMade();
    timing.firstFramePresented();
    EXPECT_EQ(timing.line(), line);
}

}  // namespace
