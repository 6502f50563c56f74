// GoogleTest
#include <gtest/gtest.h>

// STD
#include <thread>

// POSIX
#include <time.h>

// Platform
#include "platform/ClockReading.h"

namespace {

/// Spins until the calling thread has spent seconds of CPU of its own.
void spendCpu(double seconds) {
    const double until = platform::ClockReading::now().thread + seconds;
    while (platform::ClockReading::now().thread < until) {}
}

TEST(ClockReadingTest, WallIsTheMonotonicClockThatScriptsRead) {
    timespec before{}, after{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    const platform::ClockReading reading = platform::ClockReading::now();
    clock_gettime(CLOCK_MONOTONIC, &after);
    EXPECT_GE(reading.wall, double(before.tv_sec) + double(before.tv_nsec) * 1e-9);
    EXPECT_LE(reading.wall, double(after.tv_sec) + double(after.tv_nsec) * 1e-9);
}

TEST(ClockReadingTest, TheThreadClockCountsTheCallerAndTheProcessClockEveryThread) {
    const platform::ClockReading start = platform::ClockReading::now();
    spendCpu(0.02);
    const platform::ClockReading own = platform::ClockReading::now() - start;
    EXPECT_GE(own.thread, 0.02);
    // One reading reads its clocks one after the other: they may part by the microseconds between.
    constexpr double kBetweenReads = 1e-3;
    EXPECT_GE(own.process, own.thread - kBetweenReads);
    EXPECT_GE(own.wall, own.thread - kBetweenReads) << "one thread spends no more CPU than time passes";

    // Another thread's work: the process's clock counts it, this thread's does not.
    const platform::ClockReading beforeWorker = platform::ClockReading::now();
    std::thread([] { spendCpu(0.05); }).join();
    const platform::ClockReading worker = platform::ClockReading::now() - beforeWorker;
    EXPECT_GE(worker.process, 0.05);
    EXPECT_LT(worker.thread, 0.05);
}

}  // namespace
