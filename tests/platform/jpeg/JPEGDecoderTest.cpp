// libjpeg decoding: opaque RGBA, the header size limit, truncated files.

// STD
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// libjpeg
#include <jpeglib.h>

// Platform
#include "platform/ImageDecoder.h"

namespace {

using platform::Image;

// Encodes a width by height image in which every pixel has the given colour, at quality 95, into
// memory with libjpeg.
std::vector<uint8_t> encodeJPEG(int width, int height, const uint8_t rgb[3]) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates out as it writes; it is freed after the bytes are copied.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(width * 3);
    for (int x = 0; x < width; ++x) std::memcpy(&row[x * 3], rgb, 3);
    // The same one-row buffer is written until every scanline is done.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// The limit defaults to 4096; "test" is the name given to the decoder.
std::optional<Image> decode(const std::vector<uint8_t>& bytes, uint32_t limit = 4096) {
    return platform::decodeImageData(bytes.data(), bytes.size(), limit, "test");
}

TEST(JPEGDecoder, DecodesOpaqueRGBA) {
    const uint8_t colour[3] = {200, 40, 90};
    auto image = decode(encodeJPEG(16, 8, colour));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16u);
    EXPECT_EQ(image->height, 8u);
    EXPECT_FALSE(image->hasAlpha);
    for (size_t i = 0; i < image->pixels.size(); i += 4) {
        // JPEG is lossy, so each channel may differ from the colour by up to 4.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(image->pixels[i + k], colour[k], 4);
        // JPEG has no alpha, so every pixel comes out opaque.
        EXPECT_EQ(image->pixels[i + 3], 255);
    }
}

TEST(JPEGDecoder, SizesAboveTheLimitAreRefusedFromTheHeader) {
    const uint8_t colour[3] = {1, 2, 3};
    // Height 65 is over the limit of 64 and is refused, while exactly 64 decodes, so the limit is
    // inclusive.
    EXPECT_FALSE(decode(encodeJPEG(8, 65, colour), 64));
    EXPECT_TRUE(decode(encodeJPEG(8, 64, colour), 64));
}

TEST(JPEGDecoder, ATruncatedFileFailsCleanly) {
    const uint8_t colour[3] = {1, 2, 3};
    std::vector<uint8_t> jpeg = encodeJPEG(8, 8, colour);
    // Only the first 30 bytes of the file are given, and decoding returns no image.
    EXPECT_FALSE(decode(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30)));
}

}  // namespace
