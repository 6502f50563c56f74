#pragma once
// The game's adapter of the banner and interstitial network (platform::BannerAdNetwork):
// one banner placed in the screen host's view, and one interstitial and one rewarded ad
// loaded ahead and shown from the screen host (both handed over at launch:
// ads::screenHost). Unit IDs come from the settings. The game shows no rewarded ad: its
// unit ID ships empty, so loading one reports noReward until a unit is set.
//
// The network answers on any thread: its load completions and the dismissals are moved to
// the main thread before they touch the adapter. One request of each kind is in flight
// at a time, so a late failure never drops an ad that has already loaded.
// Main thread only.

// STD
#include <cstdint>
#include <memory>

// Platform
#include "platform/CGGeometry.h"
#include "platform/services/BannerAdNetwork.h"

// Vexel
#include "engine/base/VXObject.h"

// Glintor
#include "game/services/RewardedAdDelegate.h"

class ScreenHost;

class AdmobAdapter : public VXObject, public platform::BannerViewDelegate, public platform::FullScreenContentDelegate {
    VX_CLASS(AdmobAdapter)

public:
    /// Banner positions.
    static constexpr int32_t kTop = 0;
    static constexpr int32_t kBottom = 1;

    static Ref<AdmobAdapter> adapter() { return vxNew<AdmobAdapter>(); }
    /// A shared adapter the game does not use: the ad facade makes its own.
    static AdmobAdapter* sharedAdapter();
    /// Drops the shared adapter (tests).
    static void purgeSharedAdapter();
    /// Starts the network (no completion).
    bool init();
    /// A new plain request: the game asks for no keywords or targeting.
    platform::AdRequest getRequest() const { return {}; }

    /// Not retained; hears how rewarded ads end.
    AdmobAdapterDegelate* delegate() const { return _delegate; }
    void setDelegate(AdmobAdapterDegelate* delegate) { _delegate = delegate; }

    /// Loads an interstitial unless one is held or on its way.
    void loadFullScreenAd();
    /// An interstitial is held.
    bool isFullScreenAdAvailable() const { return fullscreen != nullptr; }
    /// Presents the held interstitial from the screen host; it is dropped when dismissed.
    void showFullScreenAd();

    /// Loads a rewarded ad unless one is held or on its way; a failed load reports noReward.
    void loadRewardAd();
    /// A rewarded ad is held.
    bool isRewardAdAvailable() const { return reward != nullptr; }
    /// Presents the held rewarded ad; when it is dismissed the delegate hears getReward
    /// (watched to the end) or incompleteReward, and the ad is dropped.
    void playRewardVideo();
    /// The reward of the ad shown last was earned.
    bool viewComplete() const { return isViewComplete; }

    /// Places a new banner of the unit in the view at bannerPosition, unless one is shown.
    void showBannerAd();
    /// Takes the banner out of the view and drops it; nothing when none is shown.
    void removeBannerAd();

    void configBannerPosition(int32_t position) { bannerPosition = position; }
    void configBannerPositionOnTop() { configBannerPosition(kTop); }
    void configBannerPositionOnBottom() { configBannerPosition(kBottom); }
    /// A fixed banner size (its width kept within the view) instead of the adaptive one.
    void configBannerSize(CGSize size);

    /// The screen host handed over at launch, or null before.
    ScreenHost* GetGLViewController() const;
    /// The banner's size for a view width: the manual size within it, else the adaptive one.
    CGSize loadBannerSize(double viewWidth) const;
    void addBannerViewToView(ScreenHost* view, int32_t position);
    /// Full width at the top (manual size: centred at the top).
    void configBannerOnTop(ScreenHost* view);
    /// Full width at the bottom (manual size: centred at the bottom).
    void configBannerOnBottom(ScreenHost* view);

    const platform::BannerView* banner() const { return _banner.get(); }
    const platform::InterstitialAd* heldFullScreenAd() const { return fullscreen.get(); }
    int32_t position() const { return bannerPosition; }

    // Implements platform::FullScreenContentDelegate.
    void adDidDismissFullScreenContent(platform::InterstitialAd& ad) override;

protected:
    AdmobAdapter() = default;
    ~AdmobAdapter() override;

private:
    /// Places the banner at the view's top (y = 0) or bottom edge.
    void placeBanner(ScreenHost* view, bool bottom);

    std::shared_ptr<platform::BannerView> _banner;
    AdmobAdapterDegelate* _delegate = nullptr;
    std::shared_ptr<platform::InterstitialAd> fullscreen;
    std::shared_ptr<platform::RewardedAd> reward;
    bool isViewComplete = false;
    int32_t bannerPosition = kTop;
    bool isManualSize = false;
    CGSize manualSize = CGSizeZero;
    bool loading_ = false;
    bool rewardLoading_ = false;
};
