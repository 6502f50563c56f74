#pragma once
// The banner and interstitial ad network, in place of the phone's mobile-ads SDK. Ads are
// placeholders made here: a banner is a coloured strip with the text "Ad" that the game
// draws in its view once the banner has loaded; an interstitial is a platform screen
// with "Close", whose closing reports the dismissal to the ad's listener; a rewarded ad is
// one that may also be watched to the end, which earns its reward before the dismissal.
//
// Requests answer the scripted outcome (AdNetworkScript) through the deliverer, so their
// completions and listener calls may arrive on any thread; a request made before start()
// or naming a malformed ad unit fails (one log line), and so does one naming none (an empty
// unit: the settings give none, and said so if what they held was bad). Ad units read
// "pub-", 16 digits, "/", 10 digits.
// A banner or interstitial the caller has dropped hears nothing more.
// Calls are made on the main thread.

// STD
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Platform
#include "platform/CGGeometry.h"
#include "platform/services/AdNetworkScript.h"

namespace platform {

class BannerAdNetwork;
class BannerView;
class InterstitialAd;

/// A request for an ad. The stand-in serves every request alike: a plain request carries nothing.
struct AdRequest {};

/// Hears how a banner's load ended. Optional operations.
class BannerViewDelegate {
public:
    virtual void bannerViewDidReceiveAd(BannerView&) {}
    virtual void bannerViewDidFailToReceiveAd(BannerView&, const ServiceError&) {}

protected:
    ~BannerViewDelegate() = default;
};

/// Hears that a shown full-screen ad was closed.
class FullScreenContentDelegate {
public:
    virtual void adDidDismissFullScreenContent(InterstitialAd& ad) = 0;

protected:
    ~FullScreenContentDelegate() = default;
};

/// A banner of a fixed ad size, placed by its owner in the view's points (origin at the
/// view's top left, inside the letterboxed frame).
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    /// The text of the placeholder strip.
    static constexpr const char* kText = "Ad";

    /// Made by BannerAdNetwork::bannerView.
    BannerView(BannerAdNetwork& network, CGSize adSize);

    CGSize adSize() const { return adSize_; }
    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string adUnitID) { adUnitID_ = std::move(adUnitID); }
    /// Not owned; cleared by an owner that goes before the banner.
    void setDelegate(BannerViewDelegate* delegate) { delegate_ = delegate; }
    CGRect frame() const { return frame_; }
    void setFrame(CGRect frame) { frame_ = frame; }

    /// Asks for an ad for the unit; the outcome reaches the delegate through the deliverer.
    void loadRequest(const AdRequest& request);
    /// An ad has loaded: the strip shows. A failed load leaves the banner empty. Any thread.
    bool isLoaded() const { return loaded_; }

private:
    void finishLoad(const std::optional<ServiceError>& error);

    BannerAdNetwork& network_;
    CGSize adSize_;
    std::string adUnitID_;
    BannerViewDelegate* delegate_ = nullptr;
    CGRect frame_ = CGRectZero;
    std::atomic<bool> loaded_ = false;
};

/// A loaded interstitial; shown once.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    InterstitialAd(std::string adUnitID, ServiceDeliverer deliver);
    virtual ~InterstitialAd() = default;

    const std::string& adUnitID() const { return adUnitID_; }
    /// Not owned; cleared by an owner that goes before the ad.
    void setFullScreenContentDelegate(FullScreenContentDelegate* delegate) { delegate_ = delegate; }
    FullScreenContentDelegate* fullScreenContentDelegate() const { return delegate_; }
    /// Shows the ad through present; "Close" reports the dismissal through the deliverer.
    /// A second call does nothing (one log line).
    void presentFromRootViewController(const ModalScreenPresenter& present);
    bool wasPresented() const { return presented_; }

protected:
    /// Marks the ad shown; false (one log line) when it was shown before.
    bool markPresented();
    /// A button's action: reports the dismissal through the deliverer, after before (when
    /// given) in the same delivery. Nothing once the ad is dropped.
    std::function<void()> dismissal(std::function<void()> before);

private:
    std::string adUnitID_;
    ServiceDeliverer deliver_;
    FullScreenContentDelegate* delegate_ = nullptr;
    bool presented_ = false;
};

/// A loaded rewarded ad; shown once.
class RewardedAd : public InterstitialAd {
public:
    using InterstitialAd::InterstitialAd;

    /// Shows the ad through present. Watched to the end, earned runs through the deliverer
    /// just before the dismissal is reported; closed early, only the dismissal is.
    void presentFromRootViewController(const ModalScreenPresenter& present, std::function<void()> earned);
};

class BannerAdNetwork : public AdNetworkScript {
public:
    /// The loaded ad, or an error.
    template <class Ad>
    using LoadCompletion = std::function<void(std::shared_ptr<Ad> ad, std::optional<ServiceError> error)>;
    using InterstitialCompletion = LoadCompletion<InterstitialAd>;
    using RewardedCompletion = LoadCompletion<RewardedAd>;

    /// The network of this launch (DataDirectoryInstance.h).
    static BannerAdNetwork& shared();

    /// Starts the network; requests before it fail.
    void start() { started_ = true; }
    bool isStarted() const { return started_; }

    /// The anchored adaptive banner size for a portrait view width w, in points: w by 50
    /// below 728 points, w by 90 from there.
    static CGSize portraitAnchoredAdaptiveBannerAdSize(double width);
    /// A new empty banner of adSize.
    std::shared_ptr<BannerView> bannerView(CGSize adSize);
    /// Loads an interstitial for adUnitID; completion goes through the deliverer.
    void loadInterstitial(const std::string& adUnitID, const AdRequest& request, InterstitialCompletion completion) {
        load<InterstitialAd>("an interstitial", adUnitID, request, std::move(completion));
    }
    /// Loads a rewarded ad for adUnitID; completion goes through the deliverer.
    void loadRewardedAd(const std::string& adUnitID, const AdRequest& request, RewardedCompletion completion) {
        load<RewardedAd>("a rewarded", adUnitID, request, std::move(completion));
    }

    /// "pub-", 16 digits, "/", 10 digits.
    static bool isAdUnitID(const std::string& text);

private:
    friend class BannerView;
    std::optional<ServiceError> answer(const char* kind, const std::string& adUnitID) {
        return answerRequest(kind, started_, identifierOf(adUnitID, isAdUnitID(adUnitID)));
    }
    template <class Ad>
    void load(const char* kind, const std::string& adUnitID, const AdRequest&, LoadCompletion<Ad> completion) {
        const std::optional<ServiceError> error = answer(kind, adUnitID);
        std::shared_ptr<Ad> ad = error ? nullptr : std::make_shared<Ad>(adUnitID, deliverer());
        deliverer()([completion = std::move(completion), ad = std::move(ad), error] { completion(ad, error); });
    }

    bool started_ = false;
};

}  // namespace platform
