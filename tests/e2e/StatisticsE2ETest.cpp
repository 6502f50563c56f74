// The real glintor program with the director's statistics display on: its three
// character-map labels appear in the bottom-left corner of the screenshot.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Platform
#include "platform/ImageDecoder.h"
#include "tests/support/Paths.h"

namespace {

/// Near-white pixels in the bottom-left 60 × 50 of a headless phone run's screenshot; −1 when it fails.
int whiteInCorner(const std::string& extraArguments) {
    // Files of its own: other end-to-end tests run at the same time.
    const std::string own = ::testing::TempDir() + "glintor-stats-" + std::to_string(::getpid());
    const std::string screenshot = own + ".png";
    std::remove(screenshot.c_str());
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen '") + glintorBinary() +
                                "' --headless --device phone --frames 30 --data-dir '" + own +
                                "' --screenshot '" + screenshot + "' " + extraArguments + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return -1;
    const auto image = platform::decodeImageFile(screenshot, 4096);
    std::filesystem::remove_all(own);
    std::filesystem::remove(screenshot);
    if (!image) return -1;
    int white = 0;
    for (uint32_t y = image->height - 50; y < image->height; ++y)
        for (uint32_t x = 0; x < 60; ++x) {
            const uint8_t* p = &image->pixels[(y * image->width + x) * 4];
            white += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    return white;
}

TEST(StatisticsE2ETest, StatsOptionShowsTheThreeLabels) {
    const int without = whiteInCorner("");
    const int with = whiteInCorner("--stats");
    ASSERT_GE(without, 0);
    ASSERT_GE(with, 0);
    // Eleven glyphs ("00.0", "0.000", "   0" at least) of about twenty lit pixels each.
    EXPECT_GT(with, without + 150);
}

}  // namespace
