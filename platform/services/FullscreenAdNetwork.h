#pragma once
// The full-screen ad network, in place of the phone's interstitial-network SDK. It starts
// with the application's identity (an ID of 24 hexadecimal digits and a signature of 40),
// keeps the GDPR data-use consent it is given, and serves interstitials and rewarded ads by
// location: an ad is cached (the scripted outcome of AdNetworkScript), then shown as a
// platform screen, which spends it until it is cached again. A rewarded ad watched to the
// end earns its reward, reported just before its dismissal.
//
// A malformed identity leaves the network stopped and is refused with one log line that
// names neither value, an identity missing a part (the settings give none, and said so if what
// they held was bad) without one; caching on a stopped network fails, and at no location too,
// without a line, as a banner request for no unit does. Completions and listener calls
// go through the deliverer, so they may arrive on any thread; an interstitial the caller
// has dropped hears nothing more. Calls are made on the main thread.

// STD
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Platform
#include "platform/services/AdNetworkScript.h"

namespace platform {

class FullscreenAdNetwork;
class FullscreenInterstitial;

/// The GDPR data-use consent: whether ads may use the player's data.
enum class GDPRConsent { NonBehavioral = 0, Behavioral = 1 };

/// Hears an ad's cache outcome, its earned reward (rewarded ads) and its dismissal.
/// Optional operations.
class FullscreenAdDelegate {
public:
    virtual void didCacheAd(FullscreenInterstitial&, const std::optional<ServiceError>&) {}
    virtual void didEarnReward(FullscreenInterstitial&) {}
    virtual void didDismissAd(FullscreenInterstitial&) {}

protected:
    ~FullscreenAdDelegate() = default;
};

class FullscreenInterstitial : public std::enable_shared_from_this<FullscreenInterstitial> {
public:
    /// delegate is not owned and must outlive the interstitial.
    FullscreenInterstitial(FullscreenAdNetwork& network, std::string location, FullscreenAdDelegate* delegate);
    virtual ~FullscreenInterstitial() = default;

    const std::string& location() const { return location_; }
    /// Fetches an ad; the outcome reaches the delegate through the deliverer.
    void cache();
    /// An ad is ready to show. Any thread.
    bool isCached() const { return cached_; }
    /// Shows the cached ad through present; nothing but a log line when none is cached.
    virtual void show(const ModalScreenPresenter& present);

protected:
    /// Spends the cached ad; false (one log line) when none is cached.
    bool takeCachedAd();
    /// A button's action: reports the earned reward (when earned) and then the dismissal
    /// through the deliverer. Nothing once the ad is dropped.
    std::function<void()> dismissal(bool earned);

private:
    FullscreenAdNetwork& network_;
    std::string location_;
    FullscreenAdDelegate* delegate_;
    std::atomic<bool> cached_ = false;
};

/// A rewarded ad at a location: watched to the end, it earns its reward.
class FullscreenRewarded : public FullscreenInterstitial {
public:
    using FullscreenInterstitial::FullscreenInterstitial;

    void show(const ModalScreenPresenter& present) override;
};

class FullscreenAdNetwork : public AdNetworkScript {
public:
    using StartCompletion = std::function<void(std::optional<ServiceError> error)>;

    /// The network of this launch (DataDirectoryInstance.h).
    static FullscreenAdNetwork& shared();

    /// Starts with the application's identity; completion goes through the deliverer.
    void start(const std::string& appID, const std::string& appSignature, StartCompletion completion);
    bool isStarted() const { return started_; }
    /// Replaces the GDPR consent the network applies.
    void addDataUseConsent(GDPRConsent consent) { consent_ = consent; }
    /// Withdraws the GDPR consent: none applies.
    void clearDataUseConsent() { consent_.reset(); }
    /// None until one was added.
    std::optional<GDPRConsent> dataUseConsent() const { return consent_; }

    /// An ID of 24 hexadecimal digits and a signature of 40.
    static bool isAppIdentity(const std::string& appID, const std::string& appSignature);
    static bool isAppID(const std::string& text);
    static bool isAppSignature(const std::string& text);

private:
    friend class FullscreenInterstitial;

    bool started_ = false;
    std::optional<GDPRConsent> consent_;
};

}  // namespace platform
