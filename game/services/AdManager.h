#pragma once
// The game's ad facade: a singleton made only while ads are on. Its creation starts the
// privacy chain (ConsentManager, as its delegate); when the chain has finished it sets up
// the two networks, once: the banner and interstitial one (AdmobAdapter, banner at the
// top) and the full-screen one (ChartboostAdapter, started with the application's
// identity from the settings). Later privacy changes go on to the full-screen network.
// Before the set-up every banner and full-screen operation does nothing.
//
// Full-screen ads are armed by loadFullScreenAd and paced: at most one opportunity in any
// 1200 s, across launches, by the time of the last one stored under "NexTime" (seconds
// since 1 January 2001, UTC); a stamp in the future (a clock set back) counts as elapsed.
// The network of each ad is drawn: above 29 of 0-99 the banner network's, else the other.
// The clock and the draws can be replaced (tests).
// Main thread only.

// STD
#include <cstdint>
#include <functional>

// Vexel
#include "engine/base/VXObject.h"

// Glintor
#include "game/services/ConsentManager.h"

class AdmobAdapter;
class ChartboostAdapter;

/// The scene that shows ads hears when a full-screen ad covers it (no network reports it).
class AdManagerDelegate {
public:
    virtual void AdBannerWillPresentFullScreen() = 0;
    virtual void AdBannerDidDismissFullScreen() = 0;

protected:
    ~AdManagerDelegate() = default;
};

class AdManager : public VXObject, public ConsentManagerDegelate {
    VX_CLASS(AdManager)

public:
    /// User-defaults key of the last full-screen opportunity (a double).
    static constexpr const char* kNextTimeKey = "NexTime";
    /// Seconds between two full-screen opportunities.
    static constexpr double kInterval = 1200;
    /// Draws of showFullScreenAd before it gives up.
    static constexpr int kMaxDraws = 30;
    /// Seconds since 1 January 2001, UTC.
    using Clock = std::function<double()>;
    /// arc4random: uniform over 32 bits.
    using RandomSource = std::function<uint32_t()>;

    /// The singleton, made on first use (which starts the privacy chain).
    static AdManager* sharedAdManager();
    /// Drops the singleton (tests).
    static void purgeSharedAdManager();
    /// Becomes the consent manager's delegate and starts its request.
    bool init();

    // Implements ConsentManagerDegelate.
    /// Sets up both networks, once.
    void SetupAdNetwork() override;
    /// Passes the new privacy outcome to the full-screen network.
    void ChangePrivacy() override;

    void showBannerAd();
    void removeBannerAd();
    /// No other banner exists: these do nothing.
    void showOtherBannerAd() {}
    void removeOtherBannerAd() {}
    /// Loads an ad on each network.
    void preLoadFullscreenAd();
    /// Arms the next full-screen opportunity, then loads on each network.
    void loadFullScreenAd();
    /// Armed, an ad loaded on either network, and isTimeup (only then asked, and only then stamped).
    bool isFullScreenAdAvailable();
    /// Shows one ad on a drawn network and disarms; nothing after kMaxDraws draws without one.
    void showFullScreenAd();
    /// The pacing: YES (and a new stamp) when no opportunity fell in the last kInterval seconds.
    bool isTimeup();
    /// Stores the clock's time under "NexTime".
    void savedCurrentTime();

    void AdBannerWillPresentFullScreen();
    void AdBannerDidDismissFullScreen();

    /// Not retained: the game scene while it shows ads.
    AdManagerDelegate* delegate() const { return _delegate; }
    void setDelegate(AdManagerDelegate* delegate) { _delegate = delegate; }

    bool canShowFullScreenAd() const { return _canShowFullScreenAd; }
    AdmobAdapter* admob() const { return _admob.get(); }
    ChartboostAdapter* chartboost() const { return _chartboost.get(); }

    void setClock(Clock clock) { _clock = std::move(clock); }
    void setRandomSource(RandomSource random) { _random = std::move(random); }
    /// The system clock in seconds since 1 January 2001, UTC.
    static double systemTime();

protected:
    AdManager();
    ~AdManager() override;

private:
    AdManagerDelegate* _delegate = nullptr;
    Ref<ConsentManager> _consent;  // kept: clearing its delegate must outlive its singleton
    Ref<ChartboostAdapter> _chartboost;
    Ref<AdmobAdapter> _admob;
    bool _canShowFullScreenAd = false;
    Clock _clock;
    RandomSource _random;
};
