// The consent-form stand-in: statuses by region, decision and debug geography; the form's
// answers kept in the user defaults across launches; reset; injected failures.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <fstream>
#include <optional>
#include <string>

// Platform
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/services/ConsentService.h"
#include "platform/services/ServiceSettings.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using platform::ConsentFormStatus;
using platform::ConsentService;
using platform::ConsentStatus;
using platform::DebugGeography;
using platform::ServiceError;

/// Runs the completions posted to the main run loop.
void deliver() { platform::RunLoop::main().runPass(); }

// Each test points the user defaults at its own empty temporary directory, so no stored status or
// vendor consents carry over from another test.
class ConsentServiceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UserDefaults::setDirectory(data.path()); }

    /// Updates with parameters; answers the error of the completion.
    std::optional<ServiceError> update(ConsentService& service, const platform::ConsentRequestParameters& parameters = {}) {
        // The error starts as a sentinel, so a completion that never runs reads as an error and
        // not as success.
        std::optional<ServiceError> error = ServiceError{-1, "no answer"};
        service.requestConsentInfoUpdate(parameters, [&](std::optional<ServiceError> e) { error = e; });
        // The completion arrives through the main run loop, so error is read only after one pass.
        deliver();
        return error;
    }

    /// Presents the form and presses label on it; answers whether the dismissal was reported.
    static bool answerForm(ConsentService& service, const std::string& label) {
        std::optional<platform::ModalScreen> shown;
        bool dismissed = false;
        service.presentForm([&](platform::ModalScreen screen) { shown = std::move(screen); }, [&] { dismissed = true; });
        // Without a shown screen there is nothing to press, and the answer is false.
        if (!shown) return false;
        for (const platform::ModalButton& button : shown->buttons)
            if (button.label == label) button.completion();
        // The pass runs whatever the press posted before dismissed is read.
        deliver();
        return dismissed;
    }

    static std::optional<std::string> vendorConsents() {
        const platform::PropertyList value =
            platform::UserDefaults::shared().objectForKey(ConsentService::kVendorConsentsKey);
        // An absent key answers nullopt, told apart from a stored string.
        return value.isNone() ? std::nullopt : std::optional<std::string>(value.asString());
    }

    TemporaryDirectory data;
};

TEST_F(ConsentServiceTest, StatusesFollowTheRegionTheDecisionAndTheDebugGeography) {
    const std::vector<std::string> device = {"00000000-0000-0000-0000-000000000000"};
    const struct {
        const char* name;
        bool inside, decided;
        std::optional<platform::ConsentDebugSettings> debug;
        ConsentFormStatus form;
        ConsentStatus consent;
    } cases[] = {
        {"outside", false, false, {}, ConsentFormStatus::Unavailable, ConsentStatus::NotRequired},
        {"inside, undecided", true, false, {}, ConsentFormStatus::Available, ConsentStatus::Required},
        {"inside, decided", true, true, {}, ConsentFormStatus::Available, ConsentStatus::Obtained},
        {"debug EEA", false, false, {{device, DebugGeography::EEA}}, ConsentFormStatus::Available,
         ConsentStatus::Required},
        {"debug US state", true, false, {{device, DebugGeography::RegulatedUSState}}, ConsentFormStatus::Unavailable,
         ConsentStatus::NotRequired},
        {"debug other", true, true, {{device, DebugGeography::Other}}, ConsentFormStatus::Unavailable,
         ConsentStatus::NotRequired},
        {"debug without a test device", false, false, {{{}, DebugGeography::EEA}}, ConsentFormStatus::Unavailable,
         ConsentStatus::NotRequired},
    };
    // Defaults persist from case to case within the test, so each case sets or removes the stored
    // status before the service is built.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.decided)
            platform::UserDefaults::shared().setInteger(3, ConsentService::kStatusKey);
        else
            platform::UserDefaults::shared().removeObjectForKey(ConsentService::kStatusKey);
        ConsentService service(c.inside);
        // Form status stays Unknown until an update runs.
        EXPECT_EQ(service.formStatus(), ConsentFormStatus::Unknown) << "before an update";
        // A debug geography with a test device overrides the region: EEA makes an outside user
        // Required, and the US state or Other makes an inside user NotRequired; with an empty
        // device list the debug setting has no effect.
        EXPECT_EQ(update(service, {.debugSettings = c.debug}), std::nullopt);
        EXPECT_EQ(service.formStatus(), c.form);
        EXPECT_EQ(service.consentStatus(), c.consent);
    }
}

TEST_F(ConsentServiceTest, TheFormsAnswersAreKeptAcrossLaunchesAndResetForgetsThem) {
    const struct {
        const char* label;
        std::optional<std::string> onConsent;
        ConsentStatus status;
        std::optional<std::string> vendor;
    } answers[] = {
        {ConsentService::kConsentLabel, "1", ConsentStatus::Obtained, "1"},
        {ConsentService::kConsentLabel, std::nullopt, ConsentStatus::Obtained, std::nullopt},
        {ConsentService::kDoNotConsentLabel, "1", ConsentStatus::Obtained, "0"},
        {ConsentService::kCloseLabel, "1", ConsentStatus::Required, std::nullopt},
    };
    // Every answer starts from Required because the reset at the end of the previous iteration
    // cleared the stored status and vendor consents.
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.label);
        ConsentService service(true);
        service.setVendorConsentsOnConsent(answer.onConsent);
        ASSERT_EQ(update(service), std::nullopt);
        ASSERT_EQ(service.consentStatus(), ConsentStatus::Required);
        EXPECT_TRUE(answerForm(service, answer.label));
        EXPECT_EQ(service.consentStatus(), answer.status);
        EXPECT_EQ(vendorConsents(), answer.vendor);
        EXPECT_EQ(service.formsPresented(), 1);

        // A second service on the same defaults directory stands for the next launch and reads
        // back the stored status.
        ConsentService nextLaunch(true);
        ASSERT_EQ(update(nextLaunch), std::nullopt);
        EXPECT_EQ(nextLaunch.consentStatus(), answer.status);

        // Reset takes effect at once, with status Unknown and vendor consents gone, and the next
        // update finds consent Required again.
        nextLaunch.reset();
        EXPECT_EQ(nextLaunch.consentStatus(), ConsentStatus::Unknown);
        EXPECT_EQ(vendorConsents(), std::nullopt);
        ASSERT_EQ(update(nextLaunch), std::nullopt);
        EXPECT_EQ(nextLaunch.consentStatus(), ConsentStatus::Required);
    }
}

TEST_F(ConsentServiceTest, InjectedFailuresAnswerTheirErrorAndChangeNothing) {
    const ServiceError offline{5, "offline"};
    ConsentService service(true);
    service.setFailure(ConsentService::Operation::Update, offline);
    // The injected error is answered and the failed update leaves the form status Unknown.
    EXPECT_EQ(update(service), offline);
    EXPECT_EQ(service.formStatus(), ConsentFormStatus::Unknown);

    // Passing nullopt clears the Update failure, so only loading the form fails from here on.
    service.setFailure(ConsentService::Operation::Update, std::nullopt);
    service.setFailure(ConsentService::Operation::LoadForm, offline);
    EXPECT_EQ(update(service), std::nullopt);
    std::optional<ServiceError> loadError;
    service.loadForm([&](std::optional<ServiceError> error) { loadError = error; });
    EXPECT_EQ(loadError, std::nullopt) << "answers arrive through the main run loop";
    deliver();
    // The load failure is answered through the run loop, like any other answer.
    EXPECT_EQ(loadError, offline);
}

TEST_F(ConsentServiceTest, TheSharedServiceTakesItsRegionFromTheSettings) {
    // The data directory's settings replace the shipped ones key by key.
    std::ofstream(data.file(platform::ServiceSettings::kFileName))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>InConsentRegion</key><true/></dict></plist>\n";
    // The shipped settings come from the resource directory, and the data directory's file sets
    // InConsentRegion to true, so the shared service treats the user as inside the region.
    platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    ConsentService& service = ConsentService::shared();
    ASSERT_EQ(update(service), std::nullopt);
    // Inside the region with no stored decision, the form is Available and consent Required.
    EXPECT_EQ(service.formStatus(), ConsentFormStatus::Available);
    EXPECT_EQ(service.consentStatus(), ConsentStatus::Required);
}

}  // namespace
