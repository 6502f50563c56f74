/*
 * Wraps the banner and interstitial network, keeping at most one banner, one interstitial and one
 * rewarded ad; each shared pointer doubles as its "held" flag. Load completions return through
 * ads::onMainThread, which keeps the adapter alive and applies the result on the main loop.
 * loading_ and rewardLoading_ block a second request while one is pending. A dismissal drops the
 * matching ad; for a rewarded ad it also reports the outcome through the delegate.
 */
#include "game/services/AdmobAdapter.h"

// STD
#include <algorithm>

// Vexel
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/services/AdSupport.h"
#include "game/ui/ScreenHost.h"

AdmobAdapter* AdmobAdapter::sharedAdapter() { return VXSharedInstance<AdmobAdapter>::get(); }

void AdmobAdapter::purgeSharedAdapter() { VXSharedInstance<AdmobAdapter>::purge(); }

bool AdmobAdapter::init() {
    platform::BannerAdNetwork::shared().start();
    return true;
}

AdmobAdapter::~AdmobAdapter() {
    // Both are shared with the network's pending deliveries: they must not call back here.
    if (_banner) _banner->setDelegate(nullptr);
    if (fullscreen) fullscreen->setFullScreenContentDelegate(nullptr);
    if (reward) reward->setFullScreenContentDelegate(nullptr);
}

ScreenHost* AdmobAdapter::GetGLViewController() const { return ads::screenHost(); }

void AdmobAdapter::loadFullScreenAd() {
    if (fullscreen || loading_) return;
    loading_ = true;
    platform::BannerAdNetwork::shared().loadInterstitial(
        ads::identifiers().interstitialUnit, getRequest(),
        [self = Ref<AdmobAdapter>(this)](std::shared_ptr<platform::InterstitialAd> ad,
                                         std::optional<platform::ServiceError> error) {
            ads::onMainThread<AdmobAdapter>(self.get(), [ad = std::move(ad), error](AdmobAdapter& adapter) {
                adapter.loading_ = false;
                // On failure nothing is left held, so the next loadFullScreenAd sends a new
                // request.
                if (error || !ad) {
                    adapter.fullscreen.reset();
                    return;
                }
                adapter.fullscreen = ad;
                // Setting the adapter as the ad's content delegate routes its dismissal to
                // adDidDismissFullScreenContent.
                ad->setFullScreenContentDelegate(&adapter);
            });
        });
}

void AdmobAdapter::showFullScreenAd() {
    ScreenHost* view = GetGLViewController();
    // Without a held ad or a screen host nothing is presented, and the ad stays held for a later
    // call.
    if (fullscreen && view) fullscreen->presentFromRootViewController(view->screenPresenter());
}

void AdmobAdapter::loadRewardAd() {
    if (reward || rewardLoading_) return;
    rewardLoading_ = true;
    platform::BannerAdNetwork::shared().loadRewardedAd(
        ads::identifiers().rewardedUnit, getRequest(),
        [self = Ref<AdmobAdapter>(this)](std::shared_ptr<platform::RewardedAd> ad,
                                         std::optional<platform::ServiceError> error) {
            ads::onMainThread<AdmobAdapter>(self.get(), [ad = std::move(ad), error](AdmobAdapter& adapter) {
                adapter.rewardLoading_ = false;
                if (error || !ad) {
                    // A failed rewarded load leaves reward empty, so a later loadRewardAd tries
                    // again.
                    if (adapter._delegate) adapter._delegate->noReward();
                    return;
                }
                adapter.reward = ad;
                ad->setFullScreenContentDelegate(&adapter);
            });
        });
}

void AdmobAdapter::playRewardVideo() {
    ScreenHost* view = GetGLViewController();
    if (!reward || !view) return;
    // Reset before each presentation so that the outcome reported on dismissal belongs to this
    // viewing only.
    isViewComplete = false;
    // The earned reward is delivered on the network's thread: it only marks the view complete.
    reward->presentFromRootViewController(view->screenPresenter(), [self = Ref<AdmobAdapter>(this)] {
        ads::onMainThread<AdmobAdapter>(self.get(), [](AdmobAdapter& adapter) { adapter.isViewComplete = true; });
    });
}

void AdmobAdapter::adDidDismissFullScreenContent(platform::InterstitialAd& ad) {
    // shared_from_this turns the reference into an owning pointer, so the ad can still be compared
    // with the held ones after the move to the main loop.
    ads::onMainThread<AdmobAdapter>(this, [dismissed = ad.shared_from_this()](AdmobAdapter& adapter) {
        // The next load fetches a fresh one; any other ad is not ours.
        if (dismissed == adapter.fullscreen) {
            adapter.fullscreen.reset();
        } else if (dismissed == adapter.reward) {
            adapter.reward.reset();
            // The outcome is reported after reward is reset, so a loadRewardAd started from the
            // delegate's callback is not turned away as "held".
            ads::reportReward(adapter._delegate, adapter.isViewComplete);
        }
    });
}

void AdmobAdapter::showBannerAd() {
    ScreenHost* view = GetGLViewController();
    // Only one banner exists at a time; a call while one is shown, or before a host is handed
    // over, does nothing.
    if (_banner || !view) return;
    _banner = platform::BannerAdNetwork::shared().bannerView(loadBannerSize(view->viewSize().width));
    _banner->setDelegate(this);
    _banner->setAdUnitID(ads::identifiers().bannerUnit);
    _banner->loadRequest(getRequest());
    // bannerPosition is read only here, so configBannerPosition affects only banners shown after
    // it.
    addBannerViewToView(view, bannerPosition);
}

void AdmobAdapter::removeBannerAd() {
    if (!_banner) return;
    if (ScreenHost* view = GetGLViewController()) view->removeBannerView(_banner.get());
    _banner->setDelegate(nullptr);
    _banner.reset();
}

void AdmobAdapter::configBannerSize(CGSize size) {
    manualSize = size;
    isManualSize = true;
}

CGSize AdmobAdapter::loadBannerSize(double viewWidth) const {
    // Example: a manual 468x60 in a 320-wide view gives 320x60, while a manual 300x50 in a
    // 375-wide view stays 300x50.
    if (isManualSize) return {std::min(viewWidth, manualSize.width), manualSize.height};
    return platform::BannerAdNetwork::portraitAnchoredAdaptiveBannerAdSize(viewWidth);
}

void AdmobAdapter::addBannerViewToView(ScreenHost* view, int32_t position) {
    view->addBannerView(_banner);
    // Any position other than kTop, not only kBottom, places the banner at the bottom.
    if (position != kTop)
        configBannerOnBottom(view);
    else
        configBannerOnTop(view);
}

void AdmobAdapter::configBannerOnTop(ScreenHost* view) { placeBanner(view, false); }

void AdmobAdapter::configBannerOnBottom(ScreenHost* view) { placeBanner(view, true); }

void AdmobAdapter::placeBanner(ScreenHost* view, bool bottom) {
    const CGSize viewSize = view->viewSize();
    const CGSize size = _banner->adSize();
    // The adaptive banner spans the view; a manual one is centred. The frame's y counts from the top.
    const double width = isManualSize ? size.width : viewSize.width;
    // Example: in a 375x667 view, an adaptive banner 50 high at the bottom gets origin (0, 617)
    // and width 375. A manual 320x50 banner at the top gets origin (27.5, 0).
    _banner->setFrame({{(viewSize.width - width) / 2, bottom ? viewSize.height - size.height : 0},
                       {width, size.height}});
}
