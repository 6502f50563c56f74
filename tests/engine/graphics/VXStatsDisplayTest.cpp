// The statistics display's counting: the frame rate over each 0.1 s period and the draw
// counter zeroed every frame. Its labels on screen are read back by the end-to-end test.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXDirector.h"
#include "engine/graphics/VXStatsDisplay.h"

namespace {

TEST(VXStatsDisplayTest, FrameRateIsFramesOverEachPeriodAndDrawsAreCountedPerFrame) {
    Ref<VXStatsDisplay> stats = vxNew<VXStatsDisplay>();
    const uint8_t notAnImage[] = {1, 2, 3};
    stats->createLabels(notAnImage, sizeof notAnImage);  // logged; counts without labels

    for (int frame = 0; frame < 2; ++frame) {
        __vxNumberOfDraws = 7;
        stats->show(0.05, 0.01);
        EXPECT_EQ(__vxNumberOfDraws, 0u);
    }
    EXPECT_EQ(stats->frameRate(), 0) << "0.1 s not yet passed";
    stats->show(0.05, 0.01);
    EXPECT_NEAR(stats->frameRate(), 3 / 0.15, 1e-9);
    stats->show(0.2, 0.01);
    EXPECT_NEAR(stats->frameRate(), 5, 1e-9) << "a new period";
}

}  // namespace
