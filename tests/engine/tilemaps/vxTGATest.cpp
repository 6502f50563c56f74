// The TGA reader on images held in memory: each image type, top-down rows, run-length
// packets, the ID field, and short, oversized and unsupported images.

// STD
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/tilemaps/vxTGA.h"
#include "tests/engine/tilemaps/TileMapTestSupport.h"
#include "tests/support/CaseName.h"

using namespace tilemap_test;

namespace {

// This lets unique_ptr release each loaded image through tgaFreeImage on every way out of a test.
struct Free {
    void operator()(sImageTGA* info) const { tgaFreeImage(info); }
};
using Image = std::unique_ptr<sImageTGA, Free>;

Image load(const std::string& bytes) {
    // The result is returned even when loading fails, so callers read status before the pixels.
    return Image(tgaLoadBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> pixels(const Image& image) {
    // The copy is width × height × bytes per pixel from imageData, so a 2 × 2 image at 24 bits
    // gives 2 × 2 × 3 = 12 bytes.
    return {image->imageData, image->imageData + size_t(image->width) * image->height * image->pixelDepth / 8};
}

TEST(vxTGATest, ReadsTrueColourBottomRowFirstInRGBOrder) {
    // 2 × 2, BGR in the file, bottom row stored first.
    const Image image = load(tga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_EQ(image->status, TGAStatus::Ok);
    EXPECT_EQ(image->type, 2);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixelDepth, 24);
    // Each BGR triple is swapped to RGB, so 1, 2, 3 becomes 3, 2, 1. The rows keep their stored
    // order.
    EXPECT_EQ(pixels(image), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

struct ReadCase {
    const char* name;
    std::string file;
    std::vector<uint8_t> pixels;
};

using case_name::PrintTo;

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, GivesThePixels) {
    const Image image = load(GetParam().file);
    ASSERT_EQ(image->status, TGAStatus::Ok);
    // flipped stays 0 even for the top-down files, because the reader reorders their rows to
    // bottom first.
    EXPECT_EQ(image->flipped, 0);
    EXPECT_EQ(pixels(image), GetParam().pixels);
}

// In RunPastTheEnd, 0xFF asks for 128 copies in a two-pixel image, so the 0x7F packet is never
// read. In RunLengthCutShort, 0x81 promises two copies, but only one byte of the pixel follows.
INSTANTIATE_TEST_SUITE_P(
    Images, ReadTest,
    ::testing::Values(
        ReadCase{"Grey", tga(3, 3, 1, 8, {7, 8, 9}), {7, 8, 9}},
        ReadCase{"RGBA", tga(2, 1, 1, 32, {1, 2, 3, 4}), {3, 2, 1, 4}},
        // Top-down: the last stored row comes first.
        ReadCase{"TopDown", tga(3, 1, 3, 8, {1, 2, 3}, 0x20), {3, 2, 1}},
        ReadCase{"TopDownEvenRows", tga(3, 2, 2, 8, {1, 2, 3, 4}, 0x20), {3, 4, 1, 2}},
        ReadCase{"IdFieldSkipped", tga(3, 2, 1, 8, {5, 6}, 0, 9), {5, 6}},
        // 0x83: the next pixel four times; 0x02: three raw pixels.
        ReadCase{"RunLength", tga(10, 7, 1, 24, {0x83, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                 {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        // A run longer than the image fills it and stops.
        ReadCase{"RunPastTheEnd", tga(10, 2, 1, 24, {0xFF, 1, 2, 3, 0x7F, 9, 9, 9}), {3, 2, 1, 3, 2, 1}},
        // Cut short: decoding ends with what was filled, the rest black.
        ReadCase{"RunLengthCutShort", tga(10, 3, 1, 24, {0x00, 1, 2, 3, 0x81, 4}), {3, 2, 1, 0, 0, 0, 0, 0, 0}},
        ReadCase{"RawPacketCutShort", tga(10, 3, 1, 8, {0x02, 1, 2}), {1, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StatusCase {
    const char* name;
    std::string file;
    TGAStatus status;
};

class StatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusTest, RefusesWithAStatus) {
    const Image image = load(GetParam().file);
    // A refused image is still returned, with the reason held in status.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->status, GetParam().status);
}

// The TGA header is 18 bytes, so 17 bytes fail. The oversized case asks for 32767 × 32767
// four-byte pixels. Type 1 reports IndexedColor, and type 9, run-length colour-mapped, reports
// CompressedFile.
INSTANTIATE_TEST_SUITE_P(
    Images, StatusTest,
    ::testing::Values(StatusCase{"ShortHeader", std::string(17, '\0'), TGAStatus::ReadingFile},
                      StatusCase{"ShortData", tga(2, 2, 2, 24, {1, 2, 3}), TGAStatus::ReadingFile},
                      StatusCase{"ZeroWidth", tga(2, 0, 2, 24, {}), TGAStatus::ReadingFile},
                      StatusCase{"NegativeHeight", tga(3, 2, -2, 8, {1, 2, 3, 4}), TGAStatus::ReadingFile},
                      StatusCase{"Oversized", tga(2, 32767, 32767, 32, {}), TGAStatus::ReadingFile},
                      StatusCase{"NoDepth", tga(3, 2, 2, 0, {}), TGAStatus::ReadingFile},
                      StatusCase{"OddDepth", tga(2, 2, 2, 12, std::vector<uint8_t>(6)), TGAStatus::ReadingFile},
                      StatusCase{"ColourMapped", tga(1, 2, 2, 8, {0, 0, 0, 0}), TGAStatus::IndexedColor},
                      StatusCase{"RunLengthColourMapped", tga(9, 2, 2, 8, {}), TGAStatus::CompressedFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(vxTGATest, AColourMapBeforeTrueColourPixelsIsSkipped) {
    std::string file = tga(2, 1, 1, 24, {});
    file[1] = 1;   // a colour map
    file[5] = 2;   // of two entries
    file[7] = 24;  // of three bytes each
    // Six filler bytes form the two three-byte entries, and only the three bytes after them are
    // pixel data.
    file.append({'m', 'm', 'm', 'm', 'm', 'm', 1, 2, 3});
    const Image image = load(file);
    ASSERT_EQ(image->status, TGAStatus::Ok);
    EXPECT_EQ(pixels(image), (std::vector<uint8_t>{3, 2, 1}));
}

TEST(vxTGATest, FilesAreReadAndAMissingOneFailsToOpen) {
    ResourceRoot root;
    root.write("map.tga", tga(3, 2, 1, 8, {4, 5}));
    const Image image(tgaLoadFile((root.path() / "map.tga").string()));
    ASSERT_EQ(image->status, TGAStatus::Ok);
    EXPECT_EQ(pixels(image), (std::vector<uint8_t>{4, 5}));
    // A missing file still gives an image, with status FileOpen rather than null.
    const Image missing(tgaLoadFile((root.path() / "none.tga").string()));
    EXPECT_EQ(missing->status, TGAStatus::FileOpen);
    // Freeing null is expected to return without effect.
    tgaFreeImage(nullptr);
}

}  // namespace
