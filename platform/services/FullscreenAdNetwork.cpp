/*
 * Serves location-based ads whose cache outcome is decided by the network when cache() is called
 * and reported later through the deliverer. A cached ad is a single atomic flag: a delivered
 * success sets it and show() spends it. Callbacks reach an interstitial only through
 * weak_from_this(), so it must be owned by a std::shared_ptr, or its delegate hears nothing.
 * start() checks the identity's digit counts and sets the started flag that cache() passes on.
 */
#include "platform/services/FullscreenAdNetwork.h"

// Platform
#include "platform/Log.h"
#include "platform/services/DataDirectoryInstance.h"

namespace platform {

namespace {

constexpr size_t kAppIDDigits = 24;
constexpr size_t kSignatureDigits = 40;

}  // namespace

FullscreenInterstitial::FullscreenInterstitial(FullscreenAdNetwork& network, std::string location,
                                               FullscreenAdDelegate* delegate)
    : network_(network), location_(std::move(location)), delegate_(delegate) {}

void FullscreenInterstitial::cache() {
    // Any name is a location.
    const std::optional<ServiceError> error =
        network_.answerRequest("an interstitial", network_.started_, FullscreenAdNetwork::identifierOf(location_, true));
    // cached_ is set only when this delivered closure runs, so isCached() stays false until then,
    // even when the request succeeds.
    network_.deliverer()([weak = weak_from_this(), error] {
        std::shared_ptr<FullscreenInterstitial> ad = weak.lock();
        if (!ad) return;
        if (!error) ad->cached_ = true;
        if (ad->delegate_) ad->delegate_->didCacheAd(*ad, error);
    });
}

bool FullscreenInterstitial::takeCachedAd() {
    // exchange() reads and clears the flag in one step, so one cache allows exactly one show.
    if (cached_.exchange(false)) return true;
    logLine("FullscreenInterstitial: no ad cached for '%s'; nothing shown", location_.c_str());
    return false;
}

std::function<void()> FullscreenInterstitial::dismissal(bool earned) {
    // The ad is checked twice, when the button fires and again when the delivery runs, because it
    // can be dropped between the two.
    return [weak = weak_from_this(), earned] {
        if (std::shared_ptr<FullscreenInterstitial> ad = weak.lock())
            ad->network_.deliverer()([weak, earned] {
                std::shared_ptr<FullscreenInterstitial> ad = weak.lock();
                if (!ad || !ad->delegate_) return;
                // The reward is reported before the dismissal.
                if (earned) ad->delegate_->didEarnReward(*ad);
                ad->delegate_->didDismissAd(*ad);
            });
    };
}

void FullscreenInterstitial::show(const ModalScreenPresenter& present) {
    if (takeCachedAd()) present(AdNetworkScript::interstitialScreen(dismissal(false)));
}

void FullscreenRewarded::show(const ModalScreenPresenter& present) {
    // The first action reports the reward and the second does not.
    if (takeCachedAd()) present(AdNetworkScript::rewardedScreen(dismissal(true), dismissal(false)));
}

FullscreenAdNetwork& FullscreenAdNetwork::shared() {
    static DataDirectoryInstance<FullscreenAdNetwork> network;
    return network.get([](const std::string&) { return FullscreenAdNetwork(); });
}

bool FullscreenAdNetwork::isAppID(const std::string& text) { return isHexDigits(text, kAppIDDigits); }

bool FullscreenAdNetwork::isAppSignature(const std::string& text) { return isHexDigits(text, kSignatureDigits); }

bool FullscreenAdNetwork::isAppIdentity(const std::string& appID, const std::string& appSignature) {
    return isAppID(appID) && isAppSignature(appSignature);
}

void FullscreenAdNetwork::start(const std::string& appID, const std::string& appSignature, StartCompletion completion) {
    std::optional<ServiceError> error;
    // A success sets started_, but a failure does not clear an earlier start.
    if (isAppIdentity(appID, appSignature)) {
        started_ = true;
    } else {
        // An identity the settings give none of was said as they were read.
        if (!appID.empty() && !appSignature.empty())
            logLine("FullscreenAdNetwork: the application ID or signature is malformed; not started");
        error = ServiceError{kBadIdentifierCode, "Malformed application identity"};
    }
    // The error is still computed when there is no completion, but nothing is delivered.
    if (completion) deliverer()([completion = std::move(completion), error] { completion(error); });
}

}  // namespace platform
