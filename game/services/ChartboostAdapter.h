#pragma once
// The game's adapter of the full-screen network (platform::FullscreenAdNetwork): starts it
// with the application's identity from the settings, passes the player's privacy choice
// on, and keeps one interstitial at the "HomeScreen" location, cached ahead and shown from
// the screen host handed over at launch.
//
// Privacy: in the consent region the network gets the GDPR data-use consent, personalised
// only when ConsentManager says so (a missing or failed consent reads non-personalised
// there); outside the region no GDPR consent applies, and one given before is withdrawn,
// so every later change reaches the network. The rewarded path is left out: the game never
// shows one. Main thread only.

// STD
#include <memory>
#include <string>

// Vexel
#include "engine/base/VXObject.h"

namespace platform {
class FullscreenInterstitial;
}
class ChartboostFullscreen;
class ScreenHost;

class ChartboostAdapter : public VXObject {
    VX_CLASS(ChartboostAdapter)

public:
    static constexpr const char* kLocation = "HomeScreen";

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

protected:
    ChartboostAdapter();
    ~ChartboostAdapter() override;

private:
    std::shared_ptr<platform::FullscreenInterstitial> fullscreen;
    Ref<ChartboostFullscreen> fullscreenDelegate;
};
