/*
 * Implements banners, interstitials and rewarded ads on top of the shared request logic: each load
 * asks the network for an error, then hands the result to the deliverer, and callbacks hold weak
 * references so that a banner or ad its owner dropped is skipped. Full-screen ads refuse a second
 * presentation.
 */
#include "platform/services/BannerAdNetwork.h"

// Platform
#include "platform/Log.h"
#include "platform/services/DataDirectoryInstance.h"

namespace platform {

namespace {

constexpr const char* kUnitPrefix = "pub-";
constexpr size_t kPublisherDigits = 16;
constexpr size_t kUnitDigits = 10;
/// Below this width a banner is a phone's, above it a tablet's.
constexpr double kTabletBannerWidth = 728;

}  // namespace

BannerView::BannerView(BannerAdNetwork& network, CGSize adSize) : network_(network), adSize_(adSize) {
    frame_.size = adSize;
}

void BannerView::loadRequest(const AdRequest&) {
    const std::optional<ServiceError> error = network_.answer("a banner", adUnitID_);
    // The view is captured weakly: if the owner drops the banner before delivery, lock fails and
    // no delegate is called.
    network_.deliverer()([weak = weak_from_this(), error] {
        if (std::shared_ptr<BannerView> view = weak.lock()) view->finishLoad(error);
    });
}

void BannerView::finishLoad(const std::optional<ServiceError>& error) {
    // A banner that once showed an ad keeps it when a later refresh fails.
    if (!error) loaded_ = true;
    if (!delegate_) return;
    if (error)
        delegate_->bannerViewDidFailToReceiveAd(*this, *error);
    else
        delegate_->bannerViewDidReceiveAd(*this);
}

InterstitialAd::InterstitialAd(std::string adUnitID, ServiceDeliverer deliver)
    : adUnitID_(std::move(adUnitID)), deliver_(std::move(deliver)) {}

bool InterstitialAd::markPresented() {
    if (presented_) {
        logLine("InterstitialAd: an ad is shown only once; refused");
        return false;
    }
    presented_ = true;
    return true;
}

std::function<void()> InterstitialAd::dismissal(std::function<void()> before) {
    // The action holds the ad weakly, but the delivered task holds it strongly, so once delivery
    // is queued the ad lives until its listener has heard the dismissal.
    return [weak = weak_from_this(), before = std::move(before)] {
        std::shared_ptr<InterstitialAd> ad = weak.lock();
        if (!ad) return;
        ad->deliver_([ad, before] {
            // before runs first, so a rewarded ad's reward is reported ahead of its dismissal
            // within one delivery.
            if (before) before();
            if (ad->delegate_) ad->delegate_->adDidDismissFullScreenContent(*ad);
        });
    };
}

void InterstitialAd::presentFromRootViewController(const ModalScreenPresenter& present) {
    if (markPresented()) present(AdNetworkScript::interstitialScreen(dismissal(nullptr)));
}

void RewardedAd::presentFromRootViewController(const ModalScreenPresenter& present, std::function<void()> earned) {
    if (markPresented()) present(AdNetworkScript::rewardedScreen(dismissal(std::move(earned)), dismissal(nullptr)));
}

BannerAdNetwork& BannerAdNetwork::shared() {
    static DataDirectoryInstance<BannerAdNetwork> network;
    // The factory ignores its string argument and makes a default network.
    return network.get([](const std::string&) { return BannerAdNetwork(); });
}

CGSize BannerAdNetwork::portraitAnchoredAdaptiveBannerAdSize(double width) {
    // Example: width 375 gives 375 by 50; a width of 728 or more gives a height of 90.
    return {width, width < kTabletBannerWidth ? 50.0 : 90.0};
}

std::shared_ptr<BannerView> BannerAdNetwork::bannerView(CGSize adSize) {
    return std::make_shared<BannerView>(*this, adSize);
}

bool BannerAdNetwork::isAdUnitID(const std::string& text) {
    const size_t prefix = std::char_traits<char>::length(kUnitPrefix);
    const size_t slash = prefix + kPublisherDigits;
    // The length is checked first (4 + 16 + 1 + 10 = 31 characters), so the substr calls and
    // text[slash] below stay in range.
    return text.size() == slash + 1 + kUnitDigits && text.compare(0, prefix, kUnitPrefix) == 0 &&
           isDecimalDigits(text.substr(prefix, kPublisherDigits), kPublisherDigits) && text[slash] == '/' &&
           isDecimalDigits(text.substr(slash + 1), kUnitDigits);
}

}  // namespace platform
