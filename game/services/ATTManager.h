#pragma once
// Asks for tracking permission once per launch (platform::TrackingPermissionService); the
// answer, whatever it is, confirms the consent manager's set-up, which starts the ad
// networks. The answer may come on any thread: it is posted to the main run loop first,
// and keeps the manager alive until it has run. Main thread only.

// Platform
#include "platform/services/ModalScreen.h"

// Vexel
#include "engine/base/VXObject.h"

class ATTManager : public VXObject {
    VX_CLASS(ATTManager)

public:
    /// The singleton; its creation asks for tracking permission, later calls ask nothing.
    static ATTManager* sharedManager();
    /// Drops the singleton (tests; a new launch).
    static void purgeSharedManager();
    /// Whether the player has allowed tracking.
    static bool allowTracking();
    /// What the tracking prompt is presented from: the consent manager's (ConsentManager::viewController).
    static platform::ModalScreenPresenter viewController();

    bool init();
    /// Asks the tracking-permission service; its answer comes back through loadAd.
    void initial();
    /// Confirms the shared consent manager's set-up.
    void loadAd();

protected:
    ATTManager() = default;
    ~ATTManager() override = default;
};
