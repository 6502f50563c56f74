/*
 * Builds the settings singleton from an Environment. init reads the live device, director size and
 * localization, while initWithEnvironment takes them as given, so tests can pass their own. The
 * fixed-colour switch and the ads flag are read from the user defaults at init. setIsFixedColor
 * writes back at once, and saveNumber and loadNumber pass integers straight through.
 */
#include "game/board/GameControl.h"

// Glintor
#include "engine/runtime/ScreenInfo.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXSharedInstance.h"
#include "platform/Localization.h"
#include "platform/MainScreen.h"
#include "platform/UserDefaults.h"

namespace {

constexpr double kTabletDesignLimit = 1024.0;  // points; larger tablets lay out like long screens
constexpr double kShortPhoneSide = 480.0;      // only 320 × 480 counts as a short phone screen

}  // namespace

GameControl* GameControl::sharedGameControl() { return VXSharedInstance<GameControl>::get(); }

void GameControl::purgeSharedGameControl() { VXSharedInstance<GameControl>::purge(); }

GameControl::Environment GameControl::currentEnvironment() {
    return {platform::MainScreen::idiom(), VXDirector::sharedDirector()->winSize(), platform::preferredLocalization()};
}

bool GameControl::init() { return initWithEnvironment(currentEnvironment()); }

bool GameControl::initWithEnvironment(const Environment& environment) {
    _device = environment.idiom == platform::DeviceIdiom::Phone ? 0 : 1;
    if (_device == 1) {
        if (environment.designSize.width > kTabletDesignLimit || environment.designSize.height > kTabletDesignLimit)
            ScreenInfo::configScreenAsPhoneX();
    } else {
        // A long screen means neither side is 480 points: 320 × 480 is short and 320 × 568 is
        // long. The flag stays false on tablets.
        _isLongScreen = environment.designSize.height != kShortPhoneSide && environment.designSize.width != kShortPhoneSide;
    }
    // Any localization other than the two Chinese ones gives language 0.
    _language = environment.localization == "zh-Hans" ? 2 : environment.localization == "zh-Hant" ? 1 : 0;
    _numberOfColor = 5;
    _boardSize = 10;
    platform::UserDefaults& defaults = platform::UserDefaults::shared();
    _isFixedColor = defaults.boolForKey(kFixedColorKey);
    _isAdBannerOn = !defaults.boolForKey(kAdsRemovedKey);
    return true;
}

void GameControl::setIsFixedColor(bool fixed) {
    _isFixedColor = fixed;
    platform::UserDefaults::shared().setBool(fixed, kFixedColorKey);
}

void GameControl::saveNumber(const std::string& key, int64_t data) { platform::UserDefaults::shared().setInteger(data, key); }

int64_t GameControl::loadNumber(const std::string& key) const { return platform::UserDefaults::shared().integerForKey(key); }
