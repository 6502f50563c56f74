// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdio>

// Platform
#include "platform/ClockReading.h"

// Glintor
#include "game/app/FrameWindowTiming.h"

namespace {

TEST(FrameWindowTimingTest, TheStretchRunsFromItsFirstFrameToTheEnd) {
    struct Case {
        uint64_t passes[3];  ///< frames presented after each pass
        uint64_t end;
        const char* stretch;  ///< "" when none is measured
    };
    const Case cases[] = {
        {{1, 2, 3}, 3, "glintor: frames 2 to 3: "},
        {{1, 4, 5}, 9, "glintor: frames 4 to 9: "},  // a frame passed over starts it late
        {{1, 1, 1}, 1, ""},                          // never reached
    };
    for (const Case& c : cases) {
        FrameWindowTiming timing(2);
        for (uint64_t frames : c.passes) timing.framesPresented(frames);
        EXPECT_EQ(timing.line(), "") << "not ended";
        timing.end(c.end);
        EXPECT_EQ(timing.line().rfind(c.stretch, 0), 0u) << timing.line();
        if (*c.stretch == '\0') EXPECT_EQ(timing.line(), "");
    }
}

TEST(FrameWindowTimingTest, TheLineGivesTheMainThreadsAndTheProcesssCpuAndTheWall) {
    FrameWindowTiming timing(1);
    timing.framesPresented(1);
    const double until = platform::ClockReading::now().thread + 0.01;
    while (platform::ClockReading::now().thread < until) {}
    timing.end(2);
    double thread = 0, process = 0, wall = 0;
    ASSERT_EQ(std::sscanf(timing.line().c_str(), "glintor: frames 1 to 2: main thread cpu %lf ms, process cpu %lf ms, wall %lf ms",
                          &thread, &process, &wall),
              3)
        << timing.line();
    EXPECT_GE(thread, 10);
    // The clocks are read one after the other, and the line rounds to a hundredth of a millisecond.
    constexpr double kBetweenReads = 0.05;
    EXPECT_GE(process, thread - kBetweenReads);
    EXPECT_GE(wall, thread - kBetweenReads);
}

}  // namespace
