#include "game/services/ChartboostAdapter.h"

// Platform
#include "platform/services/FullscreenAdNetwork.h"

// Vexel
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/services/AdSupport.h"
#include "game/services/ChartboostFullscreen.h"
#include "game/services/ConsentManager.h"
#include "game/ui/ScreenHost.h"

ChartboostAdapter::ChartboostAdapter() = default;
ChartboostAdapter::~ChartboostAdapter() = default;

ChartboostAdapter* ChartboostAdapter::sharedAdapter() { return VXSharedInstance<ChartboostAdapter>::get(); }

void ChartboostAdapter::purgeSharedAdapter() { VXSharedInstance<ChartboostAdapter>::purge(); }

ScreenHost* ChartboostAdapter::GetGLViewController() const { return ads::screenHost(); }

void ChartboostAdapter::ConfigAppID(const std::string& appID, const std::string& appSignature) {
    updatePrivacy();
    platform::FullscreenAdNetwork::shared().start(appID, appSignature, {});
}

void ChartboostAdapter::updatePrivacy() {
    platform::FullscreenAdNetwork& network = platform::FullscreenAdNetwork::shared();
    ConsentManager* consent = ConsentManager::sharedManager();
    if (consent->isUserEU())
        network.addDataUseConsent(consent->isPersonalizedAd() ? platform::GDPRConsent::Behavioral
                                                              : platform::GDPRConsent::NonBehavioral);
    else
        network.clearDataUseConsent();
}

void ChartboostAdapter::loadFullScreenAd() {
    if (!fullscreen) {
        fullscreenDelegate = ChartboostFullscreen::listener();
        fullscreen = std::make_shared<platform::FullscreenInterstitial>(platform::FullscreenAdNetwork::shared(),
                                                                         kLocation, fullscreenDelegate.get());
    }
    if (!fullscreen->isCached()) fullscreen->cache();
}

bool ChartboostAdapter::isFullScreenAdAvailable() const { return fullscreen && fullscreen->isCached(); }

void ChartboostAdapter::showFullScreenAd() {
    ScreenHost* view = GetGLViewController();
    if (fullscreen && view) fullscreen->show(view->screenPresenter());
}
