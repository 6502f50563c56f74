// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdio>
#include <vector>

// libpng
#include <png.h>

// Platform
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

TEST(ImageEncoderTest, WritesAPNGThatReadsBackPixelForPixel) {
    const int width = 3, height = 2;
    std::vector<uint8_t> pixels(width * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 10);
    const TemporaryDirectory directory;
    const std::string path = directory.file("encoder.png");
    ASSERT_TRUE(platform::writePNG(path, width, height, pixels));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(read, pixels);
    std::remove(path.c_str());
}

TEST(ImageEncoderTest, EncodesJPEGWithColoursLaidOverBlack) {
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

TEST(ImageEncoderTest, RefusesMismatchedSizesAndUnwritablePaths) {
    const std::vector<uint8_t> pixels(16);
    const TemporaryDirectory directory;
    EXPECT_FALSE(platform::writePNG(directory.file("bad.png"), 3, 2, pixels));
    EXPECT_FALSE(platform::writePNG(directory.file("bad.png"), 0, 0, {}));
    EXPECT_FALSE(platform::writePNG("/nonexistent-dir/out.png", 2, 2, pixels));
}

}  // namespace
