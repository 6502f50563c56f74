// Versions compare numerically part by part, as the game's feature checks need.

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/services/SocialService.h"

TEST(SocialServiceTest, VersionsCompareNumericallyPartByPart) {
    // Missing parts count as zero ("7" equals "7.0.0"), parts compare as numbers rather than text
    // ("7.10" beats "7.9"), and a part too long for a 64-bit integer still compares greater.
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"7.0", "7.0", 0},  {"7", "7.0", 0},     {"7.0.0", "7", 0},   {"6.1.3", "7.0", -1}, {"10.1", "9.3", 1},
        {"7.0.1", "7.0", 1}, {"17.0", "6.0", 1}, {"6.0", "6.0", 0},   {"5.9", "6.0", -1},   {"7.10", "7.9", 1},
        {"99999999999999999999999.0", "7.0", 1},
    };
    for (const auto& c : cases) {
        const int result = platform::compareVersions(c.a, c.b);
        // Only the sign is checked: (result > 0) - (result < 0) maps a result of 5 to 1 and a
        // result of -3 to -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(SocialServiceTest, AVersionIsNumbersJoinedByDots) {
    for (const char* good : {"7", "7.0", "17.0.1", "0"}) EXPECT_TRUE(platform::isVersion(good)) << good;
    for (const char* bad : {"", ".", "7.", ".7", "7..0", "7.0a", "seven", "7 .0", "-7"})
        EXPECT_FALSE(platform::isVersion(bad)) << bad;
}
