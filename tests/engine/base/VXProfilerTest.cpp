// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/base/VXProfiler.h"

namespace {

class VXProfilerTest : public ::testing::Test {
protected:
    // Every timer is released so the shared profiler starts empty for the next test.
    void TearDown() override { VXProfiler::sharedProfiler()->releaseAllTimers(); }
};

// A second timer made under the same name replaces the first in the map. Releasing an unknown name
// changes nothing.
TEST_F(VXProfilerTest, OneTimerPerName) {
    VXProfiler* profiler = VXProfiler::sharedProfiler();
    VXProfilingTimer* first = profiler->createAndAddTimerWithName("draw");
    VXProfilingTimer* second = profiler->createAndAddTimerWithName("draw");
    profiler->createAndAddTimerWithName("update");
    ASSERT_EQ(profiler->activeTimers().size(), 2u);
    EXPECT_NE(first, second);
    EXPECT_EQ(profiler->activeTimers().at("draw").get(), second);

    profiler->releaseTimer("draw");
    profiler->releaseTimer("unknown");
    EXPECT_EQ(profiler->activeTimers().size(), 1u);
    profiler->releaseAllTimers();
    EXPECT_TRUE(profiler->activeTimers().empty());
}

TEST_F(VXProfilerTest, FreshTimerFiguresAndDescription) {
    VXProfilingTimer* timer = VXProfiler::sharedProfiler()->createAndAddTimerWithName("draw");
    EXPECT_EQ(timer->name(), "draw");
    // The minimum starts high at 10000 ms, so the first measured call will be lower. The start
    // time is set when the timer is made.
    EXPECT_EQ(timer->minTime(), 10000.0);
    EXPECT_EQ(timer->numberOfCalls(), 0u);
    EXPECT_GT(timer->startTime().tv_sec, 0);
    EXPECT_EQ(timer->description(),
              "draw ::\tavg: 0.000000ms,\tmin: 10000.000000ms,\tmax: 0.000000ms,\ttotal: 0.00s,\tnr calls: 0");

    // displayTimers prints each description on its own line, ordered by name as the expected text
    // shows: "a" before "draw".
    testing::internal::CaptureStdout();
    VXProfiler::sharedProfiler()->createAndAddTimerWithName("a");
    VXProfiler::sharedProfiler()->displayTimers();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "a ::\tavg: 0.000000ms,\tmin: 10000.000000ms,\tmax: 0.000000ms,\ttotal: 0.00s,\tnr calls: 0\n"
              "draw ::\tavg: 0.000000ms,\tmin: 10000.000000ms,\tmax: 0.000000ms,\ttotal: 0.00s,\tnr calls: 0\n");
}

}  // namespace
