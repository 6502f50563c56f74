/*
 * Works out the consent and form statuses from the region and the stored decision, shows a
 * three-button consent form, and records the player's answer in the user defaults. Statuses live
 * in memory and change only on a successful update, a decided answer or reset(). The decision
 * itself lives under kStatusKey, so an update made after an answer reads it back. Every completion
 * and dismissal goes through _deliver rather than being called directly.
 */
#include "platform/services/ConsentService.h"

// Platform
#include "platform/UserDefaults.h"
#include "platform/services/DataDirectoryInstance.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

namespace {

constexpr const char* kRefusedConsents = "0";

}  // namespace

ConsentService& ConsentService::shared() {
    static DataDirectoryInstance<ConsentService> service;
    // The region is read from ServiceSettings only when the instance for a data directory is made,
    // and the directory argument is ignored, so a later settings change applies only with a new
    // directory or setInConsentRegion().
    return service.get([](const std::string&) { return ConsentService(ServiceSettings::shared().inConsentRegion()); });
}

ConsentService::ConsentService(bool inConsentRegion) : _inConsentRegion(inConsentRegion) {}

void ConsentService::requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion completion) {
    // An injected failure skips the whole computation, so the statuses keep their previous values
    // (Unknown before any success) while the error is still delivered.
    std::optional<ServiceError> error = _failures.of(Operation::Update);
    if (!error) {
        bool inside = _inConsentRegion;
        const std::optional<ConsentDebugSettings>& debug = parameters.debugSettings;
        // The debug geography overrides the region only with at least one test device and a
        // geography other than Disabled; for example, one device with RegulatedUSState puts the
        // player outside.
        if (debug && !debug->testDeviceIdentifiers.empty() && debug->geography != DebugGeography::Disabled)
            inside = debug->geography == DebugGeography::EEA;
        // Only a stored value equal to Obtained counts as decided; any other stored value leaves
        // consent required.
        const bool decided =
            UserDefaults::shared().integerForKey(kStatusKey) == static_cast<int64_t>(ConsentStatus::Obtained);
        _formStatus = inside ? ConsentFormStatus::Available : ConsentFormStatus::Unavailable;
        // Inside and decided gives Obtained, inside and undecided gives Required, and outside
        // gives NotRequired whatever was stored.
        _consentStatus = !inside ? ConsentStatus::NotRequired : decided ? ConsentStatus::Obtained : ConsentStatus::Required;
    }
    _deliver([completion = std::move(completion), error] { completion(error); });
}

void ConsentService::loadForm(Completion completion) {
    std::optional<ServiceError> error = _failures.of(Operation::LoadForm);
    _deliver([completion = std::move(completion), error] { completion(error); });
}

void ConsentService::presentForm(const ModalScreenPresenter& present, std::function<void()> dismissed) {
    ++_formsPresented;
    present({.title = "Your Privacy",
             .message = "Our partners would like to use your data to show you personalised ads. You can change "
                        "your choice at any time with the privacy button.",
             .buttons = {{.label = kConsentLabel,
                          .completion = [this, consents = _vendorConsentsOnConsent, dismissed] {
                              // The vendor string is captured when the form is shown, so
                              // setVendorConsentsOnConsent() after presenting does not change what
                              // this form writes.
                              answer(true, consents, dismissed);
                          }},
                         {.label = kDoNotConsentLabel,
                          .completion = [this, dismissed] { answer(true, kRefusedConsents, dismissed); }},
                         {.label = kCloseLabel,
                          .style = ModalButtonStyle::Cancel,
                          .completion = [this, dismissed] { answer(false, std::nullopt, dismissed); }}}});
}

void ConsentService::answer(bool decided, const std::optional<std::string>& vendorConsents,
                            const std::function<void()>& dismissed) {
    // Close passes false, so nothing is written and the status stays as it was.
    if (decided) {
        UserDefaults& defaults = UserDefaults::shared();
        defaults.setInteger(static_cast<int64_t>(ConsentStatus::Obtained), kStatusKey);
        // With no vendor string set, a consent removes any earlier string instead of leaving it in
        // place.
        if (vendorConsents)
            defaults.setString(*vendorConsents, kVendorConsentsKey);
        else
            defaults.removeObjectForKey(kVendorConsentsKey);
        _consentStatus = ConsentStatus::Obtained;
    }
    // This runs after the defaults and the status are updated, so the dismissal listener already
    // sees the new status.
    _deliver(dismissed);
}

void ConsentService::reset() {
    UserDefaults& defaults = UserDefaults::shared();
    defaults.removeObjectForKey(kStatusKey);
    defaults.removeObjectForKey(kVendorConsentsKey);
    // Both statuses stay Unknown until the next update; inside the region, that update then gives
    // Required.
    _formStatus = ConsentFormStatus::Unknown;
    _consentStatus = ConsentStatus::Unknown;
}

}  // namespace platform
