// The consent chain: each consent outcome stored, one tracking request and one network
// set-up per launch; later changes passed to the networks without a second prompt.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Platform
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

// Glintor
#include "tests/game/services/ConsentTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using platform::ConsentService;
using platform::ServiceError;
using platform::TrackingPermissionService;

// Any operation set to fail fails with this one error; the rows check only whether the outcome
// survives the failure.
const ServiceError kOffline{5, "offline"};

/// A stored integer; none when the key is absent.
std::optional<int64_t> stored(const char* key) {
    // The presence check tells an absent key from a stored 0, which the rows need when a failed
    // update stores nothing.
    if (platform::UserDefaults::shared().objectForKey(key).isNone()) return std::nullopt;
    return platform::UserDefaults::shared().integerForKey(key);
}

/// Rows name their test and print as their name.
template <class Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    // GoogleTest uses the returned string as the instance's name suffix, so each row name keeps to
    // letters, digits and underscores.
    return info.param.name;
}

// nullopt removes the key, so a row without saved values starts as a first run.
void store(const char* key, std::optional<int64_t> value) {
    if (value)
        platform::UserDefaults::shared().setInteger(*value, key);
    else
        platform::UserDefaults::shared().removeObjectForKey(key);
}

// One launch: the service's conditions and the values stored earlier, then the outcome the manager
// must reach and store.
struct FirstStart {
    const char* name;
    // The player and the services.
    bool inRegion;
    std::optional<ConsentService::Operation> failing;
    std::optional<int64_t> savedEU, savedPersonalized;  // from an earlier launch
    bool decidedBefore;                                 // consent obtained in an earlier launch
    const char* formAnswer;                             // nullptr: no form shows
    std::optional<std::string> vendorOnConsent;
    // The outcome.
    bool isUserEU, isPersonalizedAd;
    std::optional<int64_t> storedEU, storedPersonalized;
};
using case_name::PrintTo;

// The stored personalised flag runs opposite to isPersonalizedAd: ConsentWithVendorString1 ends
// personalised and stores 0, NoConsent ends not personalised and stores 1. A failed update keeps
// saved values over the region setting: UpdateFailsWithSavedNoConsent is out of the region, yet
// ends EU from its saved 1.
const FirstStart kFirstStarts[] = {
    {"FormUnavailable", false, {}, {}, {}, false, nullptr, "1", false, true, 0, 0},
    {"ConsentWithVendorString1", true, {}, {}, {}, false, ConsentService::kConsentLabel, "1", true, true, 1, 0},
    {"ConsentWithVendorString0", true, {}, {}, {}, false, ConsentService::kConsentLabel, "0", true, false, 1, 1},
    {"ConsentWithoutVendorString", true, {}, {}, {}, false, ConsentService::kConsentLabel, {}, true, false, 1, 1},
    {"NoConsent", true, {}, {}, {}, false, ConsentService::kDoNotConsentLabel, "1", true, false, 1, 1},
    {"FormClosed", true, {}, {}, {}, false, ConsentService::kCloseLabel, "1", true, false, 1, 1},
    {"ConsentFromAnEarlierLaunch", true, {}, {}, {}, true, nullptr, "1", true, true, 1, 0},
    {"UpdateFailsOnTheFirstRun", true, ConsentService::Operation::Update, {}, {}, false, nullptr, "1", true, false, {}, {}},
    {"UpdateFailsWithSavedPersonalised", true, ConsentService::Operation::Update, 0, 0, false, nullptr, "1", false, true, 0, 0},
    {"UpdateFailsWithSavedNoConsent", false, ConsentService::Operation::Update, 1, 1, false, nullptr, "1", true, false, 1, 1},
    {"FormLoadFails", true, ConsentService::Operation::LoadForm, {}, {}, false, nullptr, "1", true, false, {}, {}},
};

class ConsentFirstStartTest : public ConsentTest, public ::testing::WithParamInterface<FirstStart> {};

// Whatever the row, the chain asks for tracking once, sets the networks up once and reports no
// change.
TEST_P(ConsentFirstStartTest, StoresTheOutcomeThenAsksForTrackingOnceThenSetsUpTheNetworksOnce) {
    const FirstStart& row = GetParam();
    consent().setInConsentRegion(row.inRegion);
    if (row.failing) consent().setFailure(*row.failing, kOffline);
    consent().setVendorConsentsOnConsent(row.vendorOnConsent);
    store(ConsentManager::kIsUserEUKey, row.savedEU);
    store(ConsentManager::kIsPersonalizedAdKey, row.savedPersonalized);
    // Plants status 3 and vendor string "1" as a decision from an earlier launch; from them the
    // row expects no form and personalised ads.
    if (row.decidedBefore) {
        platform::UserDefaults::shared().setInteger(3, ConsentService::kStatusKey);
        platform::UserDefaults::shared().setString("1", ConsentService::kVendorConsentsKey);
    }

    runFirstStart(row.formAnswer);
    EXPECT_EQ(manager()->isUserEU(), row.isUserEU);
    EXPECT_EQ(manager()->isPersonalizedAd(), row.isPersonalizedAd);
    EXPECT_EQ(stored(ConsentManager::kIsUserEUKey), row.storedEU);
    EXPECT_EQ(stored(ConsentManager::kIsPersonalizedAdKey), row.storedPersonalized);
    // The form is presented exactly when the row names an answer to press.
    EXPECT_EQ(consent().formsPresented(), row.formAnswer ? 1 : 0);
    EXPECT_EQ(tracking().requests(), 1);
    EXPECT_TRUE(manager()->isInitialized());
    EXPECT_EQ(facade.setups, 1);
    EXPECT_EQ(facade.changes, 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ConsentFirstStartTest, ::testing::ValuesIn(kFirstStarts),
                         rowName<FirstStart>);

struct Change {
    const char* name;
    bool inRegion;
    bool updateFails;
    const char* formAnswer;  // nullptr: no form shows
    bool isUserEU, isPersonalizedAd;
    int changes;
};

// NotRequired ends outside the EU and personalised; UpdateFails keeps the first start's refusal,
// EU and not personalised, and sends no change.
const Change kChanges[] = {
    {"Consent", true, false, ConsentService::kConsentLabel, true, true, 1},
    {"NoConsent", true, false, ConsentService::kDoNotConsentLabel, true, false, 1},
    {"FormClosed", true, false, ConsentService::kCloseLabel, true, false, 1},
    {"NotRequired", false, false, nullptr, false, true, 1},
    {"UpdateFails", true, true, nullptr, true, false, 0},
};

class ConsentChangeTest : public ConsentTest, public ::testing::WithParamInterface<Change> {};

// The first start refuses consent; changePrivacy then resets it, so in the region the form shows
// again, and the result reaches the facade as a change, never as a second set-up or tracking
// request.
TEST_P(ConsentChangeTest, APrivacyChangeAfterTheSetUpReachesTheNetworksWithoutASecondPrompt) {
    const Change& row = GetParam();
    consent().setInConsentRegion(true);
    runFirstStart(ConsentService::kDoNotConsentLabel);
    ASSERT_EQ(facade.setups, 1);

    consent().setInConsentRegion(row.inRegion);
    if (row.updateFails) consent().setFailure(ConsentService::Operation::Update, kOffline);
    manager()->changePrivacy();
    settle();
    if (row.formAnswer) {
        ASSERT_EQ(shownTitle(), kFormTitle) << "the consent was reset: the form shows again";
        press(row.formAnswer);
    }
    EXPECT_FALSE(modal()->isShowing()) << "no tracking prompt";
    EXPECT_EQ(manager()->isUserEU(), row.isUserEU);
    EXPECT_EQ(manager()->isPersonalizedAd(), row.isPersonalizedAd);
    // Stored EU is 1 for an EU player, and the stored personalised flag is 0 when ads are
    // personalised.
    EXPECT_EQ(stored(ConsentManager::kIsUserEUKey), row.isUserEU ? 1 : 0);
    EXPECT_EQ(stored(ConsentManager::kIsPersonalizedAdKey), row.isPersonalizedAd ? 0 : 1);
    EXPECT_EQ(facade.changes, row.changes);
    EXPECT_EQ(facade.setups, 1);
    EXPECT_EQ(tracking().requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ConsentChangeTest, ::testing::ValuesIn(kChanges),
                         rowName<Change>);

// The deliverer runs each tracking completion on its own thread and joins it, so the answer has
// run before pressButton returns; the set-up waits for the main thread, which settle turns.
TEST_F(ConsentTest, TheTrackingAnswerFromAnotherThreadConfirmsTheSetUpOnTheMainThread) {
    tracking().setDeliverer([](std::function<void()> completion) { std::thread(std::move(completion)).join(); });
    manager()->requestAdPrivacy();
    settle();
    ASSERT_TRUE(modal()->pressButton(TrackingPermissionService::kAllowLabel));
    EXPECT_FALSE(manager()->isInitialized()) << "the answer ran on its thread and waits for the main one";
    EXPECT_EQ(facade.setups, 0);
    settle();
    EXPECT_TRUE(manager()->isInitialized());
    EXPECT_EQ(facade.setups, 1);
    EXPECT_TRUE(ATTManager::allowTracking());
}

// A later sharedManager call yields the same instance, and no second request or set-up follows.
TEST_F(ConsentTest, ASecondTrackingManagerAsksNothingAndSetsUpNothing) {
    runFirstStart(nullptr, TrackingPermissionService::kAllowLabel);
    ATTManager* first = ATTManager::sharedManager();
    settle();
    EXPECT_EQ(ATTManager::sharedManager(), first);
    EXPECT_EQ(tracking().requests(), 1);
    EXPECT_EQ(facade.setups, 1);
}

// With no delegate the chain still completes; the set-up and change calls reach nobody, so the
// detached facade counts none.
TEST_F(ConsentTest, WithoutADelegateTheChainStillFinishes) {
    manager()->setDelegate(nullptr);
    runFirstStart(nullptr);
    EXPECT_TRUE(manager()->isInitialized());
    manager()->changePrivacy();
    settle();
    EXPECT_EQ(facade.setups + facade.changes, 0);
}

// At launch the screen host hands its presenter in; the consent form and, through
// ATTManager::viewController, the tracking prompt go there and not to the modal layer.
TEST_F(ConsentTest, TheChainsScreensArePresentedFromThePresenterHandedIn) {
    // The presenter only records each screen, so the chain's screens are answered through their
    // recorded buttons.
    std::vector<platform::ModalScreen> shown;
    ConsentManager::setScreenPresenter([&](platform::ModalScreen screen) { shown.push_back(std::move(screen)); });
    // Runs the completion of every button with this label on the latest recorded screen, then lets
    // the answers arrive.
    auto pressOnLast = [&](const std::string& label) {
        for (const platform::ModalButton& button : shown.back().buttons)
            if (button.label == label) button.completion();
        settle();
    };
    // Both view controllers hand their screens to the same presenter, in call order.
    ConsentManager::viewController()({.title = "consent"});
    ATTManager::viewController()({.title = "tracking"});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "tracking");
    // Cleared so the chain's own screens are counted from zero.
    shown.clear();

    consent().setInConsentRegion(true);
    manager()->requestAdPrivacy();
    settle();
    // Only the form at first: the tracking prompt waits for the form's answer.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, kFormTitle);
    pressOnLast(ConsentService::kConsentLabel);
    ASSERT_EQ(shown.size(), 2u) << "the tracking prompt";
    pressOnLast(TrackingPermissionService::kAllowLabel);
    EXPECT_FALSE(modal()->isShowing());
    EXPECT_TRUE(ATTManager::allowTracking());
    EXPECT_EQ(facade.setups, 1);
    // The presenter is set for the whole class, so it is cleared for the tests that follow.
    ConsentManager::setScreenPresenter(nullptr);  // class-wide
}

struct Geography {
    const char* name;
    bool settingInRegion, debugEU, debugUS;
    const char* formAnswer;  // nullptr: no form shows
    bool isUserEU;
};

// Each debug flag overrides the region setting: the EU row is set out of the region yet shows the
// form and ends EU; the US row is set in it yet shows no form.
const Geography kGeographies[] = {
    {"EU", false, true, false, ConsentService::kConsentLabel, true},
    {"US", true, false, true, nullptr, false},
};

class ConsentDebugTest : public ConsentTest, public ::testing::WithParamInterface<Geography> {};

TEST_P(ConsentDebugTest, DebugGeographyPutsTheTestDeviceInTheRegionItNames) {
    const Geography& row = GetParam();
    consent().setInConsentRegion(row.settingInRegion);
    manager()->ConsentDebugIsEU(row.debugEU);
    manager()->ConsentDebugIsUS(row.debugUS);
    runFirstStart(row.formAnswer);
    EXPECT_EQ(manager()->isUserEU(), row.isUserEU);
}

INSTANTIATE_TEST_SUITE_P(Regions, ConsentDebugTest, ::testing::ValuesIn(kGeographies),
                         rowName<Geography>);

}  // namespace
