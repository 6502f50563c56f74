#pragma once
// The banner and interstitial ad network, in place of the phone's mobile-ads SDK. Ads are
// placeholders made here: a banner is a coloured strip with the text "Ad" that the game
// draws in its view once the banner has loaded; an interstitial is a platform screen
// with "Close", whose closing reports the dismissal to the ad's listener.
//
// Requests answer the scripted outcome (AdNetworkScript) through the deliverer, so their
// completions and listener calls may arrive on any thread; a request made before start()
// or naming a malformed ad unit fails. Ad units read "pub-", 16 digits, "/", 10 digits.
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
    void loadRequest();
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

    const std::string& adUnitID() const { return adUnitID_; }
    /// Not owned; cleared by an owner that goes before the ad.
    void setFullScreenContentDelegate(FullScreenContentDelegate* delegate) { delegate_ = delegate; }
    FullScreenContentDelegate* fullScreenContentDelegate() const { return delegate_; }
    /// Shows the ad through present; "Close" reports the dismissal through the deliverer.
    /// A second call does nothing (one log line).
    void presentFromRootViewController(const ModalScreenPresenter& present);
    bool wasPresented() const { return presented_; }

private:
    std::string adUnitID_;
    ServiceDeliverer deliver_;
    FullScreenContentDelegate* delegate_ = nullptr;
    bool presented_ = false;
};

class BannerAdNetwork : public AdNetworkScript {
public:
    /// The loaded interstitial, or an error.
    using InterstitialCompletion =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<ServiceError> error)>;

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
    void loadInterstitial(const std::string& adUnitID, InterstitialCompletion completion);

    /// "pub-", 16 digits, "/", 10 digits.
    static bool isAdUnitID(const std::string& text);

private:
    friend class BannerView;
    std::optional<ServiceError> answer(const char* kind, const std::string& adUnitID) {
        return answerRequest(kind, started_, isAdUnitID(adUnitID));
    }

    bool started_ = false;
};

}  // namespace platform
