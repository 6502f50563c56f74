#include "game/services/ChartboostAdapter.h"

// Platform
#include "platform/services/FullscreenAdNetwork.h"

// Glintor
#include "game/app/MyNavigationController.h"
#include "game/services/AdSupport.h"
#include "game/services/ChartboostFullscreen.h"
#include "game/services/ConsentManager.h"

namespace {

Ref<ChartboostAdapter>& sharedInstance() {
    static Ref<ChartboostAdapter> instance;
    return instance;
}

}  // namespace

ChartboostAdapter::ChartboostAdapter() = default;
ChartboostAdapter::~ChartboostAdapter() = default;

ChartboostAdapter* ChartboostAdapter::sharedAdapter() {
    Ref<ChartboostAdapter>& instance = sharedInstance();
    if (!instance) instance = vxNew<ChartboostAdapter>();
    return instance.get();
}

void ChartboostAdapter::purgeSharedAdapter() { sharedInstance().reset(); }

MyNavigationController* ChartboostAdapter::GetGLViewController() const { return ads::navigationController(); }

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
    MyNavigationController* view = GetGLViewController();
    if (fullscreen && view) fullscreen->show(view->screenPresenter());
}
