// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/ScreenInfo.h"

namespace {

// ScreenInfo's values are static and would carry between tests, so each test starts from a reset.
class ScreenInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenInfo::resetForTesting(); }
};

// Shifts set before the flag is raised are kept but read as 0. Once configScreenAsPhoneX runs, all
// four read back as set.
TEST_F(ScreenInfoTest, ShiftsAnswerZeroUntilTheFlagIsRaised) {
    ScreenInfo::configBottomShift(62.5f);
    ScreenInfo::configTopShift(44);
    ScreenInfo::configLeftShift(3);
    ScreenInfo::configRightShift(4);
    EXPECT_EQ(ScreenInfo::isPhoneX(), 0);
    EXPECT_EQ(ScreenInfo::bottomShift(), 0);
    EXPECT_EQ(ScreenInfo::topShift(), 0);
    EXPECT_EQ(ScreenInfo::leftShift(), 0);
    EXPECT_EQ(ScreenInfo::rightShift(), 0);

    ScreenInfo::configScreenAsPhoneX();
    EXPECT_EQ(ScreenInfo::isPhoneX(), 1);
    EXPECT_EQ(ScreenInfo::bottomShift(), 62.5f);
    EXPECT_EQ(ScreenInfo::topShift(), 44);
    EXPECT_EQ(ScreenInfo::leftShift(), 3);
    EXPECT_EQ(ScreenInfo::rightShift(), 4);
}

// Once raised the flag stays, and raising it again changes nothing. Each shift set afterwards is
// returned as soon as it is set.
TEST_F(ScreenInfoTest, AShiftSetAfterTheFlagIsAnsweredAtOnceAndTheFlagStays) {
    ScreenInfo::configScreenAsPhoneX();
    ScreenInfo::configTopShift(30);
    EXPECT_EQ(ScreenInfo::topShift(), 30);
    ScreenInfo::configScreenAsPhoneX();
    EXPECT_EQ(ScreenInfo::isPhoneX(), 1);
    ScreenInfo::configTopShift(10);
    EXPECT_EQ(ScreenInfo::topShift(), 10);
}

}  // namespace
