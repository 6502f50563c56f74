// libjpeg encoding: colours laid over black, since JPEG has no alpha.

// STD
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"

namespace {

TEST(JPEGEncoder, EncodesJPEGWithColoursLaidOverBlack) {
    // Left half opaque orange, right half orange at half alpha.
    const int width = 16, height = 8;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {240, 120, 0, uint8_t(x < 8 ? 255 : 128)});
    const std::vector<uint8_t> bytes = platform::encodeJPEG(width, height, pixels, 0.9);
    const auto image = platform::decodeImageData(bytes.data(), bytes.size(), 64, "orange.jpg");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 16u);
    ASSERT_EQ(image->height, 8u);
    const uint8_t* opaque = &image->pixels[(4 * width + 2) * 4];
    const uint8_t* half = &image->pixels[(4 * width + 13) * 4];
    EXPECT_NEAR(opaque[0], 240, 8);
    EXPECT_NEAR(opaque[1], 120, 8);
    EXPECT_NEAR(half[0], 120, 8);
    EXPECT_NEAR(half[1], 60, 8);
    EXPECT_TRUE(platform::encodeJPEG(3, 2, std::vector<uint8_t>(16), 0.9).empty());
}

}  // namespace
