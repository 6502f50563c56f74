#pragma once
// A launched game with ads on, the two ad networks' stand-ins and the privacy chain
// running for real: the networks are set up by answering the tracking prompt.

// STD
#include <cstdint>
#include <deque>
#include <string>

// Platform
#include "platform/services/BannerAdNetwork.h"
#include "platform/services/ConsentService.h"
#include "platform/services/FullscreenAdNetwork.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/TrackingPermissionService.h"

// Glintor
#include "game/app/MyNavigationController.h"
#include "game/board/GameControl.h"
#include "game/services/ATTManager.h"
#include "game/services/AdManager.h"
#include "game/services/AdmobAdapter.h"
#include "game/services/ChartboostAdapter.h"
#include "game/services/ConsentManager.h"
#include "game/ui/ModalLayer.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/Paths.h"

class AdTest : public LaunchedGameTest {
protected:
    void SetUp() override {
        LaunchedGameTest::SetUp();
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
        GameControl::sharedGameControl()->setIsAdBannerOn(true);
    }
    static AdManager* ads() { return AdManager::sharedAdManager(); }
    static platform::BannerAdNetwork& bannerNetwork() { return platform::BannerAdNetwork::shared(); }
    static platform::FullscreenAdNetwork& fullscreenNetwork() { return platform::FullscreenAdNetwork::shared(); }
    static ModalLayer* modal() { return ModalLayer::sharedModalLayer(); }
    MyNavigationController* navigation() const { return app->navController(); }

    /// Lets the services' answers arrive.
    void settle() { frames(3); }
    /// Creates the facade and runs the privacy chain to the set-up of the networks.
    void setUpNetworks() {
        ads();
        settle();
        // Asked once: a later launch reads the stored answer.
        if (modal()->isShowing()) {
            ASSERT_TRUE(modal()->pressButton(platform::TrackingPermissionService::kDenyLabel));
            settle();
        }
        ASSERT_TRUE(ads()->admob() && ads()->chartboost());
    }
    /// Loads on both networks, each with its outcome, and arms the facade.
    void loadAds(bool bannerNetworkFills, bool fullscreenNetworkFills) {
        using platform::AdLoadOutcome;
        bannerNetwork().setOutcome(bannerNetworkFills ? AdLoadOutcome::Loaded : AdLoadOutcome::NoFill);
        fullscreenNetwork().setOutcome(fullscreenNetworkFills ? AdLoadOutcome::Loaded : AdLoadOutcome::NoFill);
        ads()->loadFullScreenAd();
        settle();
    }
    /// Makes the facade draw from draws, then 0 once they are spent; counts the draws.
    void scriptDraws(std::deque<uint32_t> draws) {
        ads()->setRandomSource([this, draws]() mutable {
            ++drawsMade;
            if (draws.empty()) return uint32_t(0);
            const uint32_t d = draws.front();
            draws.pop_front();
            return d;
        });
    }
    /// Sets the facade's clock to the test's `clock`.
    void useTestClock() {
        ads()->setClock([this] { return clock; });
    }

    double clock = 800'000'000;  // seconds since 2001
    int drawsMade = 0;
};
