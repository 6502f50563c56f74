#pragma once
// The consent-form service, in place of the phone's ad-consent SDK. It knows whether the
// player is in a region where personalised ads need consent (ServiceSettings::inConsentRegion,
// outside by default), answers the form and consent statuses after an
// update, shows its form as a platform screen and keeps the player's choice.
//
// Update: in the region the form is available and consent is required until the player
// has answered the form, obtained after; outside it the form is unavailable and consent is
// not required. Debug settings naming a test device force the region: the EEA geography
// puts the player inside, any other geography outside.
//
// The form offers "Consent", "Do Not Consent" and "Close". Either answer makes the status
// obtained and writes the IAB vendor-consents string "IABTCF_VendorConsents" to the user
// defaults ("1" for consent, "0" for none); "Close" decides nothing. The decision survives
// launches (the service's own "ConsentServiceStatus" key); reset() forgets it and the string.
//
// Calls are made on the main thread. Completions go to the deliverer (ServiceCompletion.h).
// Failures of the update and of the form load can be injected for tests.

// STD
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/services/ModalScreen.h"
#include "platform/services/ServiceCompletion.h"

namespace platform {

enum class ConsentFormStatus { Unknown = 0, Available = 1, Unavailable = 2 };
enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
/// The region the debug settings pretend the player is in.
enum class DebugGeography { Disabled = 0, EEA = 1, RegulatedUSState = 3, Other = 4 };

struct ConsentDebugSettings {
    std::vector<std::string> testDeviceIdentifiers = {};
    DebugGeography geography = DebugGeography::Disabled;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    /// Applied only when it names at least one test device.
    std::optional<ConsentDebugSettings> debugSettings = {};
};

class ConsentService {
public:
    static constexpr const char* kVendorConsentsKey = "IABTCF_VendorConsents";
    static constexpr const char* kStatusKey = "ConsentServiceStatus";
    static constexpr const char* kConsentLabel = "Consent";
    static constexpr const char* kDoNotConsentLabel = "Do Not Consent";
    static constexpr const char* kCloseLabel = "Close";

    enum class Operation { Update, LoadForm };
    using Completion = std::function<void(std::optional<ServiceError> error)>;

    /// The service of the player's region as the settings of the current data directory give it.
    static ConsentService& shared();
    explicit ConsentService(bool inConsentRegion);

    /// Refreshes the statuses for parameters; completion answers an error or none.
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion completion);
    /// As of the last successful update; unknown before one.
    ConsentFormStatus formStatus() const { return _formStatus; }
    ConsentStatus consentStatus() const { return _consentStatus; }
    /// Makes the form ready to present; completion answers an error or none.
    void loadForm(Completion completion);
    /// Shows the form through present; dismissed runs once the player has left it, the
    /// status and the vendor string already updated.
    void presentForm(const ModalScreenPresenter& present, std::function<void()> dismissed);
    /// Forgets the decision and the vendor string; the statuses go back to unknown.
    void reset();

    // Tests.
    void setInConsentRegion(bool inside) { _inConsentRegion = inside; }
    /// While set, operation fails with error.
    void setFailure(Operation operation, const std::optional<ServiceError>& error) { _failures.set(operation, error); }
    /// What "Consent" writes as the vendor string (default "1"); none leaves it unwritten.
    void setVendorConsentsOnConsent(std::optional<std::string> value) { _vendorConsentsOnConsent = std::move(value); }
    void setDeliverer(ServiceDeliverer deliverer) { _deliver = std::move(deliverer); }
    /// Forms presented so far.
    int formsPresented() const { return _formsPresented; }

private:
    /// Records a decision (not when the form was closed) with its vendor string, then reports the dismissal.
    void answer(bool decided, const std::optional<std::string>& vendorConsents, const std::function<void()>& dismissed);

    bool _inConsentRegion;
    ConsentFormStatus _formStatus = ConsentFormStatus::Unknown;
    ConsentStatus _consentStatus = ConsentStatus::Unknown;
    InjectedFailures<Operation> _failures;
    std::optional<std::string> _vendorConsentsOnConsent = "1";
    ServiceDeliverer _deliver = deliverOnMainRunLoop;
    int _formsPresented = 0;
};

}  // namespace platform
