/*
 * Ties ad display to the consent chain and paces full-screen ads. Creation registers with the
 * consent manager, whose SetupAdNetwork callback builds the two adapters; until then both pointers
 * are null and every show, remove and load does nothing. loadFullScreenAd arms an opportunity.
 * isFullScreenAdAvailable then checks the arming, a loaded ad and the stored stamp.
 * showFullScreenAd draws a network and disarms.
 */
#include "game/services/AdManager.h"

// STD
#include <chrono>
#include <cmath>
#include <cstdlib>

// Platform
#include "platform/UserDefaults.h"

// Vexel
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/services/AdSupport.h"
#include "game/services/AdmobAdapter.h"
#include "game/services/ChartboostAdapter.h"

namespace {

/// 1 January 2001 in seconds since 1 January 1970, both UTC.
constexpr double kReferenceDateSince1970 = 978307200.0;
/// A draw above this shows the banner network's ad.
constexpr uint32_t kOtherNetworkShare = 29;

}  // namespace

double AdManager::systemTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Gives seconds since 1 January 2001; for example, 978307260 s since 1970 becomes 60.
    return std::chrono::duration<double>(sinceEpoch).count() - kReferenceDateSince1970;
}

AdManager* AdManager::sharedAdManager() { return VXSharedInstance<AdManager>::get(); }

void AdManager::purgeSharedAdManager() { VXSharedInstance<AdManager>::purge(); }

AdManager::AdManager() : _clock(&AdManager::systemTime), _random(&::arc4random) {}

AdManager::~AdManager() {
    // The delegate is cleared only while it is still this object, so a newer delegate set on the
    // shared consent manager is left in place.
    if (_consent && _consent->delegate() == this) _consent->setDelegate(nullptr);
}

bool AdManager::init() {
    _consent = ConsentManager::sharedManager();
    _consent->setDelegate(this);
    _consent->requestAdPrivacy();
    return true;
}

void AdManager::SetupAdNetwork() {
    // _admob doubles as the set-up flag, so a repeated callback does not build a second pair of
    // adapters.
    if (_admob) return;
    _admob = AdmobAdapter::adapter();
    _admob->configBannerPosition(AdmobAdapter::kTop);
    _chartboost = ChartboostAdapter::sharedAdapter();
    // A copy: the network's start may read the settings again.
    const platform::AdIdentifiers identifiers = ads::identifiers();
    _chartboost->ConfigAppID(identifiers.fullscreenAppID, identifiers.fullscreenAppSignature);
}

void AdManager::ChangePrivacy() {
    if (_chartboost) _chartboost->updatePrivacy();
}

void AdManager::showBannerAd() {
    if (_admob) _admob->showBannerAd();
}

void AdManager::removeBannerAd() {
    if (_admob) _admob->removeBannerAd();
}

void AdManager::preLoadFullscreenAd() {
    if (_chartboost) _chartboost->loadFullScreenAd();
    if (_admob) _admob->loadFullScreenAd();
}

void AdManager::loadFullScreenAd() {
    _canShowFullScreenAd = true;
    preLoadFullscreenAd();
}

bool AdManager::isFullScreenAdAvailable() {
    if (!_canShowFullScreenAd) return false;
    const bool loaded = (_chartboost && _chartboost->isFullScreenAdAvailable()) ||
                        (_admob && _admob->isFullScreenAdAvailable());
    // Because of the && order, isTimeup runs only once an ad is loaded; isTimeup writes a new
    // stamp whenever it answers true.
    return loaded && isTimeup();
}

void AdManager::showFullScreenAd() {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        // d falls in 0-99. For example, 45 tries the banner network first and falls back to the
        // other when it holds no ad. A draw of 10 tries only the other network and draws again
        // when that holds none.
        const uint32_t d = _random() % 100;
        if (d > kOtherNetworkShare && _admob && _admob->isFullScreenAdAvailable()) {
            _admob->showFullScreenAd();
        } else if (_chartboost && _chartboost->isFullScreenAdAvailable()) {
            _chartboost->showFullScreenAd();
        } else {
            continue;
        }
        _canShowFullScreenAd = false;
        return;
    }
}

bool AdManager::isTimeup() {
    const double stamp = platform::UserDefaults::shared().doubleForKey(kNextTimeKey);
    const double elapsed = _clock() - stamp;
    // No stamp yet (or an unreadable one), or one in the future (a clock set back): due now.
    if (!std::isfinite(stamp) || stamp <= 0 || elapsed > kInterval || elapsed <= 0) {
        savedCurrentTime();
        return true;
    }
    return false;
}

void AdManager::savedCurrentTime() { platform::UserDefaults::shared().setDouble(_clock(), kNextTimeKey); }

void AdManager::AdBannerWillPresentFullScreen() {
    if (_delegate) _delegate->AdBannerWillPresentFullScreen();
}

void AdManager::AdBannerDidDismissFullScreen() {
    if (_delegate) _delegate->AdBannerDidDismissFullScreen();
}
