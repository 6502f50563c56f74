// libpng encoding: a written PNG reads back pixel for pixel.

// STD
#include <cstdio>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// libpng
#include <png.h>

// Platform
#include "platform/ImageEncoder.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// The pixels are written, then read back through libpng's simplified API and compared byte for
// byte.
TEST(PNGEncoder, WritesAPNGThatReadsBackPixelForPixel) {
    const int width = 3, height = 2;
    std::vector<uint8_t> pixels(width * height * 4);
    // Each of the 3 × 2 × 4 = 24 bytes gets i × 10, from 0 to 230, so every byte differs and a
    // swapped channel, row or pixel would fail the comparison.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 10);
    const TemporaryDirectory directory;
    const std::string path = directory.file("encoder.png");
    ASSERT_TRUE(platform::writePNG(path, width, height, pixels));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    // Asking for RGBA after the header is read makes libpng hand back four bytes per pixel, the
    // layout written, so PNG_IMAGE_SIZE gives the same 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
    // A stride of 0 lets libpng use the natural row width; no background or colormap is needed for
    // RGBA.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(read, pixels);
    std::remove(path.c_str());
}

}  // namespace
