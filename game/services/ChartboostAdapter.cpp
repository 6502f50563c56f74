/*
 * Connects the game to the full-screen ad network and keeps one interstitial and one rewarded ad.
 * ConfigAppID first passes the consent outcome on, then starts the network; loadFullScreenAd and
 * loadRewardAd make their ad once and cache it, and the show calls present it from the screen
 * host. The rewarded ad reports back to this adapter, which moves every callback to the main
 * thread before it touches the delegate or isViewComplete.
 */
#include "game/services/ChartboostAdapter.h"

// Vexel
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/services/AdSupport.h"
#include "game/services/ChartboostFullscreen.h"
#include "game/services/ConsentManager.h"
#include "game/ui/ScreenHost.h"

ChartboostAdapter::ChartboostAdapter() = default;
ChartboostAdapter::~ChartboostAdapter() = default;

ChartboostAdapter* ChartboostAdapter::sharedAdapter() { return VXSharedInstance<ChartboostAdapter>::get(); }

void ChartboostAdapter::purgeSharedAdapter() { VXSharedInstance<ChartboostAdapter>::purge(); }

ScreenHost* ChartboostAdapter::GetGLViewController() const { return ads::screenHost(); }

void ChartboostAdapter::ConfigAppID(const std::string& appID, const std::string& appSignature) {
    // The consent is handed over before start, so the network begins with the player's current
    // choice rather than with none.
    updatePrivacy();
    platform::FullscreenAdNetwork::shared().start(appID, appSignature, {});
}

void ChartboostAdapter::updatePrivacy() {
    platform::FullscreenAdNetwork& network = platform::FullscreenAdNetwork::shared();
    ConsentManager* consent = ConsentManager::sharedManager();
    // In the consent region the GDPR consent is Behavioral only when isPersonalizedAd holds, else
    // NonBehavioral; outside it any consent given earlier is cleared.
    if (consent->isUserEU())
        network.addDataUseConsent(consent->isPersonalizedAd() ? platform::GDPRConsent::Behavioral
                                                              : platform::GDPRConsent::NonBehavioral);
    else
        network.clearDataUseConsent();
}

void ChartboostAdapter::loadFullScreenAd() {
    // The interstitial gets only a raw pointer to its listener, so fullscreenDelegate holds the
    // reference for as long as the interstitial exists.
    if (!fullscreen) {
        fullscreenDelegate = ChartboostFullscreen::listener();
        fullscreen = std::make_shared<platform::FullscreenInterstitial>(platform::FullscreenAdNetwork::shared(),
                                                                         kLocation, fullscreenDelegate.get());
    }
    // Calling again while an ad is cached sends no second request.
    if (!fullscreen->isCached()) fullscreen->cache();
}

bool ChartboostAdapter::isFullScreenAdAvailable() const { return fullscreen && fullscreen->isCached(); }

void ChartboostAdapter::showFullScreenAd() {
    ScreenHost* view = GetGLViewController();
    // Does nothing before loadFullScreenAd has made the interstitial or before a screen host
    // exists.
    if (fullscreen && view) fullscreen->show(view->screenPresenter());
}

void ChartboostAdapter::loadRewardAd() {
    // The adapter itself is the listener here, so the delegate callbacks below come from the
    // rewarded ad.
    if (!reward)
        reward = std::make_shared<platform::FullscreenRewarded>(platform::FullscreenAdNetwork::shared(),
                                                                kRewardLocation, this);
    if (!reward->isCached()) reward->cache();
}

bool ChartboostAdapter::isRewardAdAvailable() const { return reward && reward->isCached(); }

void ChartboostAdapter::playRewardVideo() {
    ScreenHost* view = GetGLViewController();
    if (!reward || !view) return;
    // Cleared before each show, so a dismissal without didEarnReward reports the reward as not
    // earned.
    isViewComplete = false;
    reward->show(view->screenPresenter());
}

void ChartboostAdapter::didCacheAd(platform::FullscreenInterstitial&,
                                   const std::optional<platform::ServiceError>& error) {
    // Only a failed cache is reported; a successful one needs no answer, since isRewardAdAvailable
    // asks the ad directly.
    if (error) ads::onMainThread<ChartboostAdapter>(this, [](ChartboostAdapter& adapter) {
        if (adapter._delegate) adapter._delegate->noReward();
    });
}

void ChartboostAdapter::didEarnReward(platform::FullscreenInterstitial&) {
    ads::onMainThread<ChartboostAdapter>(this, [](ChartboostAdapter& adapter) { adapter.isViewComplete = true; });
}

void ChartboostAdapter::didDismissAd(platform::FullscreenInterstitial&) {
    // Reports the flag set by didEarnReward for this showing; both hops go through the main
    // thread, so the reward is seen before the dismissal.
    ads::onMainThread<ChartboostAdapter>(
        this, [](ChartboostAdapter& adapter) { ads::reportReward(adapter._delegate, adapter.isViewComplete); });
}
