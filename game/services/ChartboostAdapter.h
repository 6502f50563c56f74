#pragma once
// The game's adapter of the full-screen network (platform::FullscreenAdNetwork): starts it
// with the application's identity from the settings, passes the player's privacy choice
// on, and keeps one interstitial at the "HomeScreen" location and one rewarded ad at
// "iapScreen", each cached ahead, shown from the screen host handed over at launch and
// cached again. The game shows no rewarded ad; the adapter hears that ad's outcome itself
// and reports it to its delegate on the main thread.
//
// Privacy: in the consent region the network gets the GDPR data-use consent, personalised
// only when ConsentManager says so (a missing or failed consent reads non-personalised
// there); outside the region no GDPR consent applies, and one given before is withdrawn,
// so every later change reaches the network. Main thread only.

// STD
#include <memory>
#include <string>

// Platform
#include "platform/services/FullscreenAdNetwork.h"

// Vexel
#include "engine/base/VXObject.h"

// Glintor
#include "game/services/RewardedAdDelegate.h"

class ChartboostFullscreen;
class ScreenHost;

class ChartboostAdapter : public VXObject, public platform::FullscreenAdDelegate {
    VX_CLASS(ChartboostAdapter)

public:
    static constexpr const char* kLocation = "HomeScreen";
    static constexpr const char* kRewardLocation = "iapScreen";

    /// The singleton, created on first use.
    static ChartboostAdapter* sharedAdapter();
    /// Drops the singleton (tests).
    static void purgeSharedAdapter();
    bool init() { return true; }

    /// updatePrivacy, then starts the network with the application's identity.
    void ConfigAppID(const std::string& appID, const std::string& appSignature);
    /// Passes the consent manager's outcome to the network.
    void updatePrivacy();
    /// Makes the interstitial on first use, then caches it unless it holds an ad.
    void loadFullScreenAd();
    bool isFullScreenAdAvailable() const;
    /// Shows the cached ad from the screen host (the facade checks first).
    void showFullScreenAd();
    /// The screen host handed over at launch, or null before.
    ScreenHost* GetGLViewController() const;

    /// Not retained; hears how rewarded ads end.
    ChartboostAdapterDelegate* delegate() const { return _delegate; }
    void setDelegate(ChartboostAdapterDelegate* delegate) { _delegate = delegate; }
    /// Makes the rewarded ad on first use, then caches it unless it holds an ad; a failed
    /// cache reports noReward.
    void loadRewardAd();
    bool isRewardAdAvailable() const;
    /// Shows the cached rewarded ad; when it is dismissed the delegate hears getReward
    /// (watched to the end) or incompleteReward.
    void playRewardVideo();
    /// The reward of the ad shown last was earned.
    bool viewComplete() const { return isViewComplete; }

    // Implements platform::FullscreenAdDelegate, for the rewarded ad (any thread).
    void didCacheAd(platform::FullscreenInterstitial& ad, const std::optional<platform::ServiceError>& error) override;
    void didEarnReward(platform::FullscreenInterstitial& ad) override;
    void didDismissAd(platform::FullscreenInterstitial& ad) override;

protected:
    ChartboostAdapter();
    ~ChartboostAdapter() override;

private:
    ChartboostAdapterDelegate* _delegate = nullptr;
    std::shared_ptr<platform::FullscreenInterstitial> fullscreen;
    Ref<ChartboostFullscreen> fullscreenDelegate;
    std::shared_ptr<platform::FullscreenRewarded> reward;
    bool isViewComplete = false;
};
