/*
 * Asks the platform for tracking permission when the singleton is made. On any answer it moves to
 * the main run loop and confirms the consent manager's set-up.
 */
#include "game/services/ATTManager.h"

// Platform
#include "platform/RunLoop.h"
#include "platform/services/TrackingPermissionService.h"

// Vexel
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/services/ConsentManager.h"

ATTManager* ATTManager::sharedManager() {
    // The init lambda runs only when the instance is created, so the prompt is requested once per
    // singleton and later calls return the same manager.
    return VXSharedInstance<ATTManager>::get([](ATTManager& manager) { return manager.init(); });
}

void ATTManager::purgeSharedManager() { VXSharedInstance<ATTManager>::purge(); }

bool ATTManager::allowTracking() {
    return platform::TrackingPermissionService::shared().trackingAuthorizationStatus() ==
           platform::TrackingAuthorizationStatus::Authorized;
}

platform::ModalScreenPresenter ATTManager::viewController() { return ConsentManager::viewController(); }

bool ATTManager::init() {
    initial();
    return true;
}

void ATTManager::initial() {
    // The captured Ref keeps the manager alive until the posted loadAd has run, even if
    // purgeSharedManager drops the singleton meanwhile.
    platform::TrackingPermissionService::shared().requestTrackingAuthorization(
        viewController(), [self = Ref<ATTManager>(this)](platform::TrackingAuthorizationStatus) {
            // The answer is not used: denying tracking starts the networks all the same.
            platform::RunLoop::main().post([self] { self->loadAd(); });
        });
}

void ATTManager::loadAd() { ConsentManager::sharedManager()->ConfirmInitialization(); }
