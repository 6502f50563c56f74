#pragma once
// The privacy chain that runs before any ad network starts: the consent update (and the
// consent form where the player's region needs one), the outcome kept in the user defaults
// ("isUserEU" 1 or 0, "isPersonalizedAd" 0 when personalised, else 1), then the tracking
// prompt (ATTManager), whose answer confirms the set-up and starts the ad networks through
// the delegate's SetupAdNetwork. The prompt and the set-up happen once per launch.
//
// Where the outcome is unknown the chain answers non-personalised, never consent:
// - an obtained consent with no vendor-consent string counts as no consent;
// - a failed update with nothing stored from an earlier launch counts as the consent
//   region without consent, so the networks are told "no consent" and the privacy
//   button lets the player answer the form later.
// After the set-up every new outcome (consent, none, not required) is stored and passed to
// the networks through the delegate's ChangePrivacy; a failure then leaves everything as it was.
//
// Services: platform::ConsentService and platform::TrackingPermissionService (shared). The
// consent service answers on the main thread; the tracking answer may come on any thread
// and is posted to the main run loop before it touches anything. Main thread only.

// Platform
#include "platform/services/ModalScreen.h"

// Vexel
#include "engine/base/VXObject.h"

/// The ad facade's side of the chain.
class ConsentManagerDegelate {
public:
    virtual ~ConsentManagerDegelate() = default;
    /// The chain has finished: start the ad networks.
    virtual void SetupAdNetwork() = 0;
    /// The outcome changed after the set-up: tell the networks (read isPersonalizedAd).
    virtual void ChangePrivacy() = 0;
};

class ConsentManager : public VXObject {
    VX_CLASS(ConsentManager)

public:
    static constexpr const char* kIsUserEUKey = "isUserEU";
    static constexpr const char* kIsPersonalizedAdKey = "isPersonalizedAd";

    /// The singleton, created on first use.
    static ConsentManager* sharedManager();
    /// Drops the singleton (tests; a new launch).
    static void purgeSharedManager();
    /// Hands over the presenter of the chain's screens (the form and the tracking prompt),
    /// kept for every later manager until the next one is handed; the application's screen
    /// host hands its own at launch.
    static void setScreenPresenter(platform::ModalScreenPresenter presenter);
    /// What the chain's screens are presented from: the presenter handed over, else the
    /// modal layer.
    static platform::ModalScreenPresenter viewController();

    /// Not retained; nullptr makes SetupAdNetwork and ChangePrivacy no-ops.
    ConsentManagerDegelate* delegate() const { return _delegate; }
    void setDelegate(ConsentManagerDegelate* delegate) { _delegate = delegate; }

    /// Starts the chain: the consent update, with the debug settings while testing.
    void requestAdPrivacy();
    /// Forgets the stored consent and runs the request again (the privacy button).
    void changePrivacy();
    /// Marks the chain finished and starts the ad networks.
    void ConfirmInitialization();

    bool isUserEU() const { return _isUserEU; }
    bool isPersonalizedAd() const { return _isPersonalizedAd; }
    bool isInitialized() const { return _isInitialized; }

    // Steps of the chain.
    void ReceivedConsentInformation();
    void FailToReceiveConsentInformation();
    /// Loads the form and acts on the consent status.
    void LoadFrom();
    void NotRequiredToGetConsent();
    /// Consent region; personalised only when the vendor-consent string grants it.
    void ObtainedConsentState();
    /// Stores the outcome, then asks for tracking permission (first time) or passes it on.
    void finishedSetup();
    /// A failed update or form load: before the set-up, the stored outcome and the tracking prompt.
    void netowrkError();
    /// The outcome stored by an earlier launch; a missing key reads as the cautious value.
    void LoadSavedValue();
    void SaveCurrentVaule();

    // Debug geography, sent with the next request; the game never calls these.
    void DebugGeographyIsEU(bool isEU);
    void DebugGeographyIsUS(bool isUS);
    void ConsentDebugIsEU(bool isEU) { DebugGeographyIsEU(isEU); }  // forwards to DebugGeographyIsEU
    void ConsentDebugIsUS(bool isUS) { DebugGeographyIsUS(isUS); }  // forwards to DebugGeographyIsUS

protected:
    ConsentManager() = default;
    ~ConsentManager() override = default;

private:
    /// The consent region without personalised ads, then finishedSetup.
    void settleWithoutConsent();

    ConsentManagerDegelate* _delegate = nullptr;
    bool _isTesting = false;
    bool _isTestingEULocation = false;
    bool _isTestingUSLocation = false;
    bool _isUserEU = false;
    bool _isPersonalizedAd = false;
    bool _isInitialized = false;
};
