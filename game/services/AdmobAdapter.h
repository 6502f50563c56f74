#pragma once
// The game's adapter of the banner and interstitial network (platform::BannerAdNetwork):
// one banner placed in the screen host's view, and one interstitial loaded ahead and
// shown from the screen host (both handed over at launch: ads::screenHost). Unit IDs
// come from the settings.
//
// The network answers on any thread: its load completion and the dismissal are moved to
// the main thread before they touch the adapter. One interstitial request is in flight
// at a time, so a late failure never drops an ad that has already loaded.
// The rewarded path is left out: the game never shows one.
// Main thread only.

// STD
#include <cstdint>
#include <memory>

// Platform
#include "platform/CGGeometry.h"
#include "platform/services/BannerAdNetwork.h"

// Vexel
#include "engine/base/VXObject.h"

class ScreenHost;

class AdmobAdapter : public VXObject, public platform::BannerViewDelegate, public platform::FullScreenContentDelegate {
    VX_CLASS(AdmobAdapter)

public:
    /// Banner positions.
    static constexpr int32_t kTop = 0;
    static constexpr int32_t kBottom = 1;

    static Ref<AdmobAdapter> adapter() { return vxNew<AdmobAdapter>(); }
    /// Starts the network (no completion).
    bool init();

    /// Loads an interstitial unless one is held or on its way.
    void loadFullScreenAd();
    /// An interstitial is held.
    bool isFullScreenAdAvailable() const { return fullscreen != nullptr; }
    /// Presents the held interstitial from the screen host; it is dropped when dismissed.
    void showFullScreenAd();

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
    std::shared_ptr<platform::InterstitialAd> fullscreen;
    int32_t bannerPosition = kTop;
    bool isManualSize = false;
    CGSize manualSize = CGSizeZero;
    bool loading_ = false;
};
