// libpng decoding: every colour type, palette with tRNS, 16-bit interlaced or not, into
// straight RGBA; the header size limit; truncated files.

// STD
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// libpng
#include <png.h>

// Platform
#include "platform/ImageDecoder.h"
#include "tests/support/CaseName.h"

namespace {

using platform::Image;

// A PNG written by libpng from pixels in the given simplified-API format.
std::vector<uint8_t> encodePNG(uint32_t format, int width, int height, const void* pixels, const void* colormap = nullptr,
                               int colormapEntries = 0) {
    // The simplified API reads a png_image that is zeroed apart from its version and the fields
    // set below, so any stale bytes would be read as settings.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = format;
    png.colormap_entries = colormapEntries;
    png_alloc_size_t size = 0;
    // With a null buffer, the call only reports in size how many bytes the PNG needs; the second
    // call then writes into a buffer of that size, and the resize trims to the length actually
    // written.
    EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, colormap));
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, colormap));
    bytes.resize(size);
    return bytes;
}

// A 16-bit PNG with no gAMA chunk, written row by row so it can be interlaced.
std::vector<uint8_t> encodePNG16(int colorType, int channels, int width, int height, bool interlaced,
                                 const std::vector<uint16_t>& samples) {
    // The low-level writer is used here because the simplified API cannot ask for Adam7
    // interlacing, and this path never sets a gAMA chunk.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> bytes;
    // Each block libpng produces is appended to the vector passed as the io pointer; no flush
    // callback is needed for memory.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 16, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<uint8_t> bigEndian;
    // PNG stores 16-bit samples big-endian, so 0x1234 becomes the bytes 0x12 then 0x34.
    for (uint16_t sample : samples) bigEndian.insert(bigEndian.end(), {uint8_t(sample >> 8), uint8_t(sample)});
    std::vector<png_bytep> rows(height);
    // Each row is width × channels × 2 bytes long; a 9-wide RGB row is 54 bytes.
    for (int y = 0; y < height; ++y) rows[y] = bigEndian.data() + size_t(y) * width * channels * 2;
    png_set_rows(png, info, rows.data());
    // PNG_TRANSFORM_IDENTITY writes the rows exactly as given, with no byte swapping or packing.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::optional<Image> decode(const std::vector<uint8_t>& bytes, uint32_t limit = 4096) {
    return platform::decodeImageData(bytes.data(), bytes.size(), limit, "test");
}

struct PNGCase {
    const char* name;
    uint32_t format;
    std::vector<uint8_t> pixels;  // one row of two pixels in the format
    std::vector<uint8_t> colormap;
    int colormapEntries;
    // The two RGBA pixels expected in the decoded top row.
    uint8_t expected[2][4];
    bool hasAlpha;
};

using case_name::PrintTo;

class PNGColourTypes : public ::testing::TestWithParam<PNGCase> {};

TEST_P(PNGColourTypes, DecodeToStraightRGBATopRowFirst) {
    const PNGCase& c = GetParam();
    // Two rows: the second is zero bytes, so row order shows.
    std::vector<uint8_t> pixels = c.pixels;
    // Doubling the size with zero bytes adds a second row; for the palette cases a zero byte is
    // index 0, so that row uses palette entry 0.
    pixels.resize(c.pixels.size() * 2, 0);
    auto image = decode(encodePNG(c.format, 2, 2, pixels.data(), c.colormap.empty() ? nullptr : c.colormap.data(),
                                  c.colormapEntries));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->hasAlpha, c.hasAlpha);
    // Alpha goes last in each pixel, and without alpha the fourth byte is filler.
    EXPECT_EQ(image->alphaInfo(), c.hasAlpha ? platform::ImageAlphaInfo::Last : platform::ImageAlphaInfo::NoneSkipLast);
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(image->pixels[p * 4 + k], c.expected[p][k]) << c.name << " pixel " << p << " channel " << k;
}

// The name lambda turns each non-alphanumeric character into an underscore, so "grey alpha" and
// "16-bit" become grey_alpha and 16_bit, the only kind of name GoogleTest accepts. In the 16-bit
// case the bytes read as the two samples 0xFFFF and 0 whatever the byte order, and these decode to
// 255 and 0.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, PNGColourTypes,
    ::testing::Values(
        PNGCase{"rgba", PNG_FORMAT_RGBA, {10, 20, 30, 40, 250, 240, 230, 255}, {}, 0, {{10, 20, 30, 40}, {250, 240, 230, 255}}, true},
        PNGCase{"rgb", PNG_FORMAT_RGB, {10, 20, 30, 200, 100, 0}, {}, 0, {{10, 20, 30, 255}, {200, 100, 0, 255}}, false},
        PNGCase{"grey", PNG_FORMAT_GRAY, {0, 77}, {}, 0, {{0, 0, 0, 255}, {77, 77, 77, 255}}, false},
        PNGCase{"grey alpha", PNG_FORMAT_GA, {90, 128, 255, 0}, {}, 0, {{90, 90, 90, 128}, {255, 255, 255, 0}}, true},
        PNGCase{"palette", PNG_FORMAT_RGB_COLORMAP, {1, 0}, {5, 6, 7, 200, 201, 202}, 2, {{200, 201, 202, 255}, {5, 6, 7, 255}}, false},
        PNGCase{"palette with tRNS", PNG_FORMAT_RGBA_COLORMAP, {0, 1}, {9, 8, 7, 255, 50, 60, 70, 0}, 2, {{9, 8, 7, 255}, {50, 60, 70, 0}}, true},
        // 16-bit samples at the extremes (the encoder marks them linear; the decoder keeps stored values).
        PNGCase{"16-bit", PNG_FORMAT_LINEAR_Y, {0xFF, 0xFF, 0, 0}, {}, 0, {{255, 255, 255, 255}, {0, 0, 0, 255}}, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(PNGDecoder, SixteenBitSamplesKeepTheirValuesInterlacedOrNotWithoutGamma) {
    struct Case {
        const char* name;
        int colorType;
        int channels;
        bool interlaced;
    };
    const Case cases[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 3, false},
        {"rgb interlaced", PNG_COLOR_TYPE_RGB, 3, true},
        {"rgba interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 4, true},
        {"grey interlaced", PNG_COLOR_TYPE_GRAY, 1, true},
    };
    // 9 × 9 so every pass of the interlacing holds pixels; every sample differs.
    constexpr int kSide = 9;
    for (const Case& c : cases) {
        std::vector<uint16_t> samples(kSide * kSide * c.channels);
        // Samples are spread evenly from 0 to 65535; for RGB, 243 samples put sample 242 at
        // exactly 65535.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(i * 65535 / (samples.size() - 1));
        const auto image = decode(encodePNG16(c.colorType, c.channels, kSide, kSide, c.interlaced, samples));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->hasAlpha, c.channels == 4) << c.name;
        for (int p = 0; p < kSide * kSide; ++p)
            for (int k = 0; k < 4; ++k) {
                // Rounded v·255/65535; grey is copied to all three colours; no alpha is 255.
                const int channel = c.channels >= 3 ? k : 0;
                // Adding 32767 before the division rounds to nearest: 128 gives 65407/65535 = 0,
                // while 129 gives 65662/65535 = 1.
                const int expected = k == 3 && c.channels != 4 ? 255 : (samples[p * c.channels + channel] * 255 + 32767) / 65535;
                ASSERT_EQ(int(image->pixels[p * 4 + k]), expected) << c.name << " pixel " << p << " channel " << k;
            }
    }
}

TEST(PNGDecoder, SizesAboveTheLimitAreRefusedFromTheHeader) {
    // One buffer sized for the 65-pixel width serves both images; the 64-wide one reads only the
    // front of it.
    std::vector<uint8_t> pixels(65 * 2 * 4, 255);
    // The limit holds the width itself: 65 against 64 is refused, while 64 against 64 decodes.
    EXPECT_FALSE(decode(encodePNG(PNG_FORMAT_RGBA, 65, 2, pixels.data()), 64));
    EXPECT_TRUE(decode(encodePNG(PNG_FORMAT_RGBA, 64, 2, pixels.data()), 64));
}

TEST(PNGDecoder, ATruncatedFileFailsCleanly) {
    std::vector<uint8_t> pixels(4 * 4 * 4, 7);
    std::vector<uint8_t> png = encodePNG(PNG_FORMAT_RGBA, 4, 4, pixels.data());
    // Forty bytes hold the 8-byte signature and the 25-byte IHDR chunk, so the size is read but
    // the pixel data is cut off.
    EXPECT_FALSE(decode(std::vector<uint8_t>(png.begin(), png.begin() + 40)));
}

}  // namespace
