// The settings singleton: device kind, long screens, language, defaults and the
// stored fixed-colour switch.

// GoogleTest
#include <gtest/gtest.h>

// Glintor
#include "engine/runtime/ScreenInfo.h"
#include "engine/runtime/VXDirector.h"
#include "game/board/GameControl.h"
#include "platform/MainScreen.h"
#include "platform/UserDefaults.h"
#include "tests/support/TemporaryDirectory.h"

using platform::DeviceIdiom;

namespace {

// Each test gets a fresh temporary settings directory and a reset ScreenInfo, and both singletons
// are dropped afterwards, so no stored switch, screen flag or shared instance carries over from
// one test to the next.
class GameControlTest : public testing::Test {
protected:
    void SetUp() override {
        // The settings member is built before SetUp runs, so every value a test stores lands in
        // that test's own directory.
        platform::UserDefaults::setDirectory(settings.path());
        ScreenInfo::resetForTesting();
    }
    void TearDown() override {
        // After this purge, the next sharedGameControl call builds a new instance that reads the
        // next test's directory.
        GameControl::purgeSharedGameControl();
        VXDirector::purgeSharedDirector();
    }

    // Builds a GameControl from an explicit environment instead of the running device, so each
    // case can choose its own device kind, design size and localization.
    static Ref<GameControl> controlFor(DeviceIdiom idiom, CGSize designSize, const std::string& localization = "en") {
        return vxNew<GameControl>([&](GameControl& control) {
            return control.initWithEnvironment({idiom, designSize, localization});
        });
    }

    TemporaryDirectory settings;
};

}  // namespace

// The defaults on a phone with nothing stored yet.
TEST_F(GameControlTest, NewGamesUseTenByTenWithFiveColoursAndAdsOn) {
    Ref<GameControl> control = controlFor(DeviceIdiom::Phone, {320, 568});
    EXPECT_EQ(control->boardSize(), 10);
    EXPECT_EQ(control->numberOfColor(), 5);
    EXPECT_TRUE(control->isAdBannerOn());
    EXPECT_FALSE(control->isFixedColor());
    EXPECT_FALSE(control->isGameover());
    EXPECT_EQ(control->mode(), 0);
}

// Device is 0 for Phone and 1 for Tablet. Long screen holds only for the phone cases at 568 and
// 569.17 points high, not at 480 or in the 480 × 320 landscape case. The screen flag is set only
// for the tablet sizes 768 × 1024.5 and 1366 × 768, not for 768 × 1024.
TEST_F(GameControlTest, DeviceKindLongScreenAndTheScreenInformationFlag) {
    struct Case {
        DeviceIdiom idiom;
        CGSize designSize;
        int device;
        bool longScreen;
        bool screenFlag;
    };
    const Case cases[] = {
        {DeviceIdiom::Phone, {320, 480}, 0, false, false},
        {DeviceIdiom::Phone, {320, 568}, 0, true, false},
        {DeviceIdiom::Phone, {320, 569.17}, 0, true, false},
        {DeviceIdiom::Phone, {480, 320}, 0, false, false},
        {DeviceIdiom::Tablet, {768, 1024}, 1, false, false},
        {DeviceIdiom::Tablet, {768, 1024.5}, 1, false, true},
        {DeviceIdiom::Tablet, {1366, 768}, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.designSize.width << " x " << c.designSize.height);
        // The flag is static ScreenInfo state, so it is reset before each case to reflect only
        // that case's construction.
        ScreenInfo::resetForTesting();
        Ref<GameControl> control = controlFor(c.idiom, c.designSize);
        EXPECT_EQ(control->device(), c.device);
        EXPECT_EQ(control->isLongScreen(), c.longScreen);
        EXPECT_EQ(ScreenInfo::isPhoneX() != 0, c.screenFlag);
    }
}

TEST_F(GameControlTest, LanguageFromThePreferredLocalization) {
    // Only the exact tags zh-Hant and zh-Hans map to 1 and 2; a bare "zh" gives 0, like any other
    // language.
    const std::pair<const char*, int> cases[] = {{"zh-Hant", 1}, {"zh-Hans", 2}, {"en", 0}, {"zh", 0}, {"fr", 0}};
    for (auto [localization, language] : cases)
        EXPECT_EQ(controlFor(DeviceIdiom::Phone, {320, 568}, localization)->language(), language) << localization;
}

TEST_F(GameControlTest, TheFixedColourSwitchIsStoredForTheNextLaunch) {
    EXPECT_FALSE(controlFor(DeviceIdiom::Phone, {320, 568})->isFixedColor());
    // The switch is set on a throwaway instance; only the stored value reaches the next instance.
    controlFor(DeviceIdiom::Phone, {320, 568})->setIsFixedColor(true);

    platform::UserDefaults::setDirectory(settings.path());  // a new launch reads the file again
    EXPECT_TRUE(controlFor(DeviceIdiom::Phone, {320, 568})->isFixedColor());
    // The value is stored as a bool under the key "FixedColor".
    EXPECT_TRUE(platform::UserDefaults::shared().boolForKey("FixedColor"));
}

TEST_F(GameControlTest, ARecordedRemoveAdsPurchaseStartsWithAdsOff) {
    // The remove-ads record is written before construction, and init reads it to turn the banner
    // off.
    platform::UserDefaults::shared().setBool(true, GameControl::kAdsRemovedKey);
    EXPECT_FALSE(controlFor(DeviceIdiom::Phone, {320, 568})->isAdBannerOn());
}

TEST_F(GameControlTest, NumbersAreSavedAndLoadedByKey) {
    Ref<GameControl> control = controlFor(DeviceIdiom::Phone, {320, 568});
    // A key that was never saved loads as 0.
    EXPECT_EQ(control->loadNumber("Launches"), 0);
    control->saveNumber("Launches", 12);
    EXPECT_EQ(control->loadNumber("Launches"), 12);
}

TEST_F(GameControlTest, TheSingletonReadsTheRunningDeviceAndLastsUntilPurged) {
    // Unlike controlFor, sharedGameControl takes the device from MainScreen's profile, so the
    // "tablet" profile must give device 1.
    platform::MainScreen::setProfile(*platform::DeviceProfile::named("tablet"));
    platform::UserDefaults::shared().setBool(true, GameControl::kFixedColorKey);

    GameControl* control = GameControl::sharedGameControl();

    EXPECT_EQ(control->device(), 1);
    EXPECT_TRUE(control->isFixedColor());
    EXPECT_EQ(GameControl::sharedGameControl(), control);
    control->setMode(1);
    // Purging discards the instance together with its mode of 1.
    GameControl::purgeSharedGameControl();
    EXPECT_EQ(GameControl::sharedGameControl()->mode(), 0);  // a fresh instance
}
