/*
 * Runs the consent chain that must finish before ad networks start. requestAdPrivacy asks the
 * consent service for an update; ReceivedConsentInformation and LoadFrom then route to one of
 * three outcomes (not required, obtained, settled without consent) or to netowrkError, and every
 * outcome ends in finishedSetup. The first finish stores the flags and hands over to ATTManager;
 * ConfirmInitialization later sets _isInitialized and calls SetupAdNetwork. After that, each new
 * outcome is saved and passed on through ChangePrivacy.
 */
#include "game/services/ConsentManager.h"

// Platform
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/services/ConsentService.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/base/VXSharedInstance.h"

// Glintor
#include "game/services/ATTManager.h"
#include "game/ui/ModalLayer.h"

namespace {

/// The vendor-consents string of a refusal.
constexpr const char* kNoVendorConsent = "0";

/// Class-wide: the singleton is made after the launch that hands it, and may be made again.
platform::ModalScreenPresenter& handedPresenter() {
    // A function-local static outlives any one manager, so a presenter handed in before a purge
    // still serves the next singleton.
    static platform::ModalScreenPresenter presenter;
    return presenter;
}

}  // namespace

ConsentManager* ConsentManager::sharedManager() {
    // The init step always succeeds; all state starts at its member defaults.
    return VXSharedInstance<ConsentManager>::get([](ConsentManager&) { return true; });
}

void ConsentManager::purgeSharedManager() { VXSharedInstance<ConsentManager>::purge(); }

void ConsentManager::setScreenPresenter(platform::ModalScreenPresenter presenter) {
    handedPresenter() = std::move(presenter);
}

platform::ModalScreenPresenter ConsentManager::viewController() {
    if (handedPresenter()) return handedPresenter();
    // Nothing handed in: a chain started outside AppController's launch (tests, tools). The
    // screen host would show the screens on the modal layer too; without it they must still
    // show, or the chain waits for an answer forever and the ad networks never start.
    return [](platform::ModalScreen screen) { ModalLayer::sharedModalLayer()->present(std::move(screen)); };
}

void ConsentManager::requestAdPrivacy() {
    // While testing, the debug geography prefers EEA over a regulated US state when both flags are
    // set, and falls back to Other when neither is.
    platform::ConsentRequestParameters parameters{.tagForUnderAgeOfConsent = false};
    if (_isTesting) {
        platform::ConsentDebugSettings debug;
        const std::optional<std::string>& device = platform::ServiceSettings::shared().consentTestDeviceIdentifier();
        if (device) debug.testDeviceIdentifiers.push_back(*device);
        debug.geography = _isTestingEULocation   ? platform::DebugGeography::EEA
                          : _isTestingUSLocation ? platform::DebugGeography::RegulatedUSState
                                                 : platform::DebugGeography::Other;
        parameters.debugSettings = std::move(debug);
    }
    platform::ConsentService::shared().requestConsentInfoUpdate(
        parameters, [self = Ref<ConsentManager>(this)](std::optional<platform::ServiceError> error) {
            if (error)
                self->FailToReceiveConsentInformation();
            else
                self->ReceivedConsentInformation();
        });
}

void ConsentManager::changePrivacy() {
    // Resetting first makes the service forget the stored answer, so the new request can show the
    // form again.
    platform::ConsentService::shared().reset();
    requestAdPrivacy();
}

void ConsentManager::ConfirmInitialization() {
    _isInitialized = true;
    if (_delegate) _delegate->SetupAdNetwork();
}

void ConsentManager::ReceivedConsentInformation() {
    // A form that is available leads to loading it, and an unavailable form means no consent is
    // needed; any other status counts as a failed update.
    switch (platform::ConsentService::shared().formStatus()) {
        case platform::ConsentFormStatus::Available:
            LoadFrom();
            break;
        case platform::ConsentFormStatus::Unavailable:
            NotRequiredToGetConsent();
            break;
        default:
            FailToReceiveConsentInformation();
            break;
    }
}

void ConsentManager::FailToReceiveConsentInformation() { netowrkError(); }

void ConsentManager::LoadFrom() {
    platform::ConsentService::shared().loadForm([self = Ref<ConsentManager>(this)](
                                                    std::optional<platform::ServiceError> error) {
        // A failed form load follows the same path as a failed update.
        if (error) return self->netowrkError();
        platform::ConsentService& service = platform::ConsentService::shared();
        switch (service.consentStatus()) {
            case platform::ConsentStatus::Required:
                // The status is read again after the form closes: only Obtained counts as consent,
                // and a form closed any other way settles without consent.
                service.presentForm(ConsentManager::viewController(), [self] {
                    if (platform::ConsentService::shared().consentStatus() == platform::ConsentStatus::Obtained)
                        self->ObtainedConsentState();
                    else
                        self->settleWithoutConsent();
                });
                break;
            case platform::ConsentStatus::NotRequired:
                self->NotRequiredToGetConsent();
                break;
            case platform::ConsentStatus::Obtained:
                self->ObtainedConsentState();
                break;
            // An unknown status is treated as the consent region without personalised ads, never
            // as a grant.
            case platform::ConsentStatus::Unknown:
                self->settleWithoutConsent();
                break;
        }
    });
}

void ConsentManager::settleWithoutConsent() {
    _isUserEU = true;
    _isPersonalizedAd = false;
    finishedSetup();
}

void ConsentManager::NotRequiredToGetConsent() {
    _isUserEU = false;
    _isPersonalizedAd = true;
    finishedSetup();
}

void ConsentManager::ObtainedConsentState() {
    _isUserEU = true;
    // Consent needs the string: a missing one is no consent, not a grant.
    const platform::UserDefaults& defaults = platform::UserDefaults::shared();
    const std::string key = platform::ConsentService::kVendorConsentsKey;
    const std::string vendor = defaults.stringForKey(key);
    // For example, a string value "1" gives personalised ads, while a value that is empty, equal
    // to kNoVendorConsent, or not a string gives non-personalised.
    _isPersonalizedAd = defaults.kindForKey(key) == platform::PropertyList::Kind::String && !vendor.empty() &&
                        vendor != kNoVendorConsent;
    finishedSetup();
}

void ConsentManager::finishedSetup() {
    SaveCurrentVaule();
    // The first finish stops here and starts the tracking step; the delegate hears SetupAdNetwork
    // only from ConfirmInitialization.
    if (!_isInitialized) {
        ATTManager::sharedManager();
        return;
    }
    // A later change, whatever it is, reaches the networks; the prompt is never repeated.
    if (_delegate) _delegate->ChangePrivacy();
}

void ConsentManager::netowrkError() {
    // After the set-up a failure changes nothing, so the networks keep the last outcome that was
    // passed on.
    if (_isInitialized) return;
    // The saved values are loaded but not written back, so a missing key stays missing until a
    // real outcome is stored.
    LoadSavedValue();
    ATTManager::sharedManager();
}

void ConsentManager::LoadSavedValue() {
    const platform::UserDefaults& defaults = platform::UserDefaults::shared();
    // Nothing stored means nothing known: the consent region without consent, never personalised.
    using Kind = platform::PropertyList::Kind;
    // A missing isUserEU key reads as in the region, while a missing isPersonalizedAd key reads as
    // not personalised, because only a stored 0 means personalised.
    _isUserEU = defaults.kindForKey(kIsUserEUKey) == Kind::None || defaults.integerForKey(kIsUserEUKey) == 1;
    _isPersonalizedAd =
        defaults.kindForKey(kIsPersonalizedAdKey) != Kind::None && defaults.integerForKey(kIsPersonalizedAdKey) == 0;
}

void ConsentManager::SaveCurrentVaule() {
    platform::UserDefaults& defaults = platform::UserDefaults::shared();
    // The values are kept as integers so LoadSavedValue can tell a stored 0 from a missing key by
    // its kind.
    defaults.setInteger(_isUserEU ? 1 : 0, kIsUserEUKey);
    // Stored inverted: 0 is personalised.
    defaults.setInteger(_isPersonalizedAd ? 0 : 1, kIsPersonalizedAdKey);
}

void ConsentManager::DebugGeographyIsEU(bool isEU) {
    // Either debug call turns testing on for later requests, and nothing here turns it off.
    _isTesting = true;
    _isTestingEULocation = isEU;
}

void ConsentManager::DebugGeographyIsUS(bool isUS) {
    _isTesting = true;
    _isTestingUSLocation = isUS;
}
