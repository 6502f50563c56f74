// The statistics display's counting: the frame rate over each 0.1 s period and the draw
// counter zeroed every frame; and its glyphs drawn from the image the director answers for
// the running device. The labels in the game are read back by the end-to-end test.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <vector>

// Platform
#include "platform/ImageDecoder.h"

// Vexel
#include "engine/runtime/VXDirector.h"
#include "engine/graphics/VXStatsDisplay.h"
#include "tests/support/DirectorViewTest.h"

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

/// The director at content scale 1 (a phone) or 2 (a retina phone), drawing statistics.
class VXStatsDisplayDrawTest : public DirectorViewTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { setUpDirector(GetParam()); }
};

// The frame-rate label starts as "00.0" at the origin: its first glyph, '0' (the image's third),
// lies pixel for pixel in the bottom-left corner, up to where the next label starts (17 points).
TEST_P(VXStatsDisplayDrawTest, DrawsTheGlyphImageTheDirectorAnswersForTheRunningDevice) {
    const int scale = GetParam();
    director->setDisplayStats(true);
    frames(2);

    const uint8_t* data = nullptr;
    size_t length = 0;
    director->getFPSImageData(&data, &length);
    const auto image = platform::decodeImageData(data, length, 4096, "statistics");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 256u * scale);
    int width = 0, height = 0;
    const std::vector<uint8_t> screen = view->readPixels(width, height);
    ASSERT_EQ(width, 320 * scale);

    const int glyphLeft = 2 * 12 * scale, glyphHeight = 32 * scale;
    int lit = 0, differing = 0;
    for (int y = 0; y < 17 * scale; ++y)
        for (int x = 0; x < 12 * scale; ++x) {
            const bool inImage = image->pixels[(size_t(glyphHeight - 1 - y) * image->width + size_t(glyphLeft + x)) * 4 + 3] > 128;
            const bool onScreen = screen[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4] > 128;
            lit += inImage;
            differing += inImage != onScreen;
        }
    EXPECT_GT(lit, 10 * scale * scale);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(ContentScales, VXStatsDisplayDrawTest, ::testing::Values(1, 2));

}  // namespace
