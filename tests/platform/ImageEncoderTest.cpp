// Encoding's checks before any codec runs, and writing files.

// STD
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/ImageEncoder.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

TEST(ImageEncoderTest, RefusesMismatchedSizesAndUnwritablePaths) {
    const std::vector<uint8_t> pixels(16);
    const TemporaryDirectory directory;
    EXPECT_FALSE(platform::writePNG(directory.file("bad.png"), 3, 2, pixels));
    EXPECT_FALSE(platform::writePNG(directory.file("bad.png"), 0, 0, {}));
    EXPECT_FALSE(platform::writePNG("/nonexistent-dir/out.png", 2, 2, pixels));
}

}  // namespace
