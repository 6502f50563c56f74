// Decoding by signature (the codecs' own tests are under tests/platform/png and
// tests/platform/jpeg), files that are no image, and drawing into bitmaps.

// STD
#include <algorithm>
#include <optional>
#include <vector>

// POSIX
#include <sys/stat.h>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/ImageDecoder.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::BitmapLayout;
using platform::Image;

// Passes the bytes with a default limit of 4096 and the name "test".
std::optional<Image> decode(const std::vector<uint8_t>& bytes, uint32_t limit = 4096) {
    return platform::decodeImageData(bytes.data(), bytes.size(), limit, "test");
}

TEST(ImageDecoder, InputOfNeitherFormatFailsCleanly) {
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
    };
    // Both the empty input and the plain text give an empty optional; the byte count in the
    // message tells the failing case apart.
    for (const auto& bytes : bad) EXPECT_FALSE(decode(bytes)) << bytes.size() << " bytes";
    // A path that does not exist also gives an empty optional, not an exception.
    EXPECT_FALSE(platform::decodeImageFile("/nonexistent/file.png", 64));
}

TEST(ImageDecoder, DrawIntoBitmapPremultipliesPadsAndTakesAlpha) {
    Image image;
    image.width = 2;
    image.height = 1;
    image.hasAlpha = true;
    // Two RGBA pixels: the first has alpha 128, the second alpha 0.
    image.pixels = {200, 100, 50, 128, 10, 20, 30, 0};
    auto premultiplied = platform::drawImageIntoBitmap(image, 3, 2, BitmapLayout::RGBAPremultiplied);
    ASSERT_EQ(premultiplied.size(), 3u * 2 * 4);
    // With alpha 128, 200 × 128 / 255 ≈ 100.4 gives 100, 100 gives 50 and 50 gives 25. The
    // zero-alpha pixel becomes all zeros, and the third column of the 3-wide bitmap is zero
    // padding.
    const std::vector<uint8_t> firstRow = {100, 50, 25, 128, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(premultiplied.begin(), premultiplied.begin() + 12), firstRow);
    // The second row lies below the one-row image and stays all zero.
    EXPECT_TRUE(std::all_of(premultiplied.begin() + 12, premultiplied.end(), [](uint8_t v) { return v == 0; }));

    auto opaque = platform::drawImageIntoBitmap(image, 2, 1, BitmapLayout::RGBANoAlpha);
    // RGBANoAlpha keeps the colours unmultiplied and sets every alpha to 255.
    EXPECT_EQ(opaque, (std::vector<uint8_t>{200, 100, 50, 255, 10, 20, 30, 255}));
    auto alpha = platform::drawImageIntoBitmap(image, 4, 1, BitmapLayout::AlphaOnly);
    // AlphaOnly writes one byte per pixel: the two alphas, then zeros up to width 4.
    EXPECT_EQ(alpha, (std::vector<uint8_t>{128, 0, 0, 0}));
}

}  // namespace

TEST(ImageDecoder, ADirectoryOrFifoFailsLikeAMissingFile) {
    // A directory used to throw from the read, a fifo to block it.
    TemporaryDirectory directory;
    // The directory and the fifo are named like images, so only the kind of file differs from a
    // real image path.
    ASSERT_EQ(mkdir(directory.file("folder.png").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(directory.file("fifo.png").c_str(), 0600), 0);
    for (const char* name : {"folder.png", "fifo.png", "missing.png"}) {
        SCOPED_TRACE(name);
        // Each of the three must fail and log a line containing "cannot open".
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::decodeImageFile(directory.file(name), 64));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("ImageDecoder: cannot open"), std::string::npos);
    }
}
