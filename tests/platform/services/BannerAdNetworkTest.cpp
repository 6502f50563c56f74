// The banner and interstitial network stand-in: unit identifiers, the scripted outcome of
// banner and interstitial requests, the interstitial's "Close" screen and its dismissal,
// and answers that may come on any thread.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Platform
#include "platform/RunLoop.h"
#include "platform/services/BannerAdNetwork.h"

namespace {

using platform::AdLoadOutcome;
using platform::AdNetworkScript;
using platform::BannerAdNetwork;
using platform::ServiceError;

// A well-formed unit: "pub-", sixteen digits, a slash, ten digits.
constexpr const char* kUnit = "pub-1234567890123456/1234567890";

// The network posts its answers to the main run loop; one pass runs them.
void deliver() { platform::RunLoop::main().runPass(); }

/// Runs the completion of the button labelled label, as the modal layer does.
void press(const platform::ModalScreen& screen, const std::string& label) {
    // Only the first matching button with a completion runs; a label with none records a non-fatal
    // failure and the test goes on.
    for (const platform::ModalButton& button : screen.buttons)
        if (button.label == label && button.completion) return button.completion();
    ADD_FAILURE() << "no button " << label;
}

// Counts loaded ads and keeps each failure's code in the order reported.
struct BannerEvents : platform::BannerViewDelegate {
    void bannerViewDidReceiveAd(platform::BannerView&) override { ++received; }
    void bannerViewDidFailToReceiveAd(platform::BannerView&, const ServiceError& error) override {
        failures.push_back(error.code);
    }
    int received = 0;
    std::vector<int> failures;
};

// Keeps the address of each dismissed ad, so a test can check which ad was dismissed and how
// often.
struct Dismissals : platform::FullScreenContentDelegate {
    void adDidDismissFullScreenContent(platform::InterstitialAd& ad) override { dismissed.push_back(&ad); }
    std::vector<platform::InterstitialAd*> dismissed;
};

TEST(BannerAdNetworkTest, AdUnitsArePrefixSixteenDigitsSlashTenDigits) {
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {kUnit, true},
        {"pub-0000000000000000/0000000001", true},
        {"", false},
        {"pub-123456789012345/1234567890", false},
        {"pub-1234567890123456/123456789", false},
        {"pub-1234567890123456-1234567890", false},
        {"bup-1234567890123456/1234567890", false},
        {"pub-12345678901234x6/1234567890", false},
        {"pub-1234567890123456/1234567890 ", false},
    };
    // All-zero digits pass; one digit short in either part, a dash for the slash, another prefix,
    // a letter among the digits and a trailing space all fail.
    for (const auto& c : cases) EXPECT_EQ(BannerAdNetwork::isAdUnitID(c.text), c.valid) << "'" << c.text << "'";
}

TEST(BannerAdNetworkTest, AnInterstitialRequestAnswersTheScriptedOutcomeAfterTheCall) {
    const struct {
        const char* name;
        bool started;
        std::string unit;
        AdLoadOutcome outcome;
        std::optional<int> errorCode;
        std::string said = {};
    } cases[] = {
        {"loaded", true, kUnit, AdLoadOutcome::Loaded, std::nullopt},
        {"no fill", true, kUnit, AdLoadOutcome::NoFill, AdNetworkScript::kNoFillCode},
        {"error", true, kUnit, AdLoadOutcome::Error, AdNetworkScript::kNetworkErrorCode},
        {"not started", false, kUnit, AdLoadOutcome::Loaded, AdNetworkScript::kNotStartedCode},
        {"malformed unit", true, "pub-1/2", AdLoadOutcome::Loaded, AdNetworkScript::kBadIdentifierCode,
         "AdNetwork: an interstitial request names a malformed identifier; refused\n"},
        // The settings give none: they said why as they were read.
        {"no unit", true, "", AdLoadOutcome::Loaded, AdNetworkScript::kBadIdentifierCode},
    };
    // Each case uses a fresh network, so the request count and the outcome start over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BannerAdNetwork network;
        if (c.started) network.start();
        network.setOutcome(c.outcome);
        std::vector<std::pair<std::shared_ptr<platform::InterstitialAd>, std::optional<ServiceError>>> answers;
        // Only what the request itself prints is captured; the malformed unit's line is printed
        // during the call, while the empty unit prints nothing here.
        testing::internal::CaptureStderr();
        network.loadInterstitial(c.unit, {}, [&](auto ad, auto error) { answers.emplace_back(ad, error); });
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_TRUE(answers.empty()) << "answers arrive through the main run loop";
        deliver();
        ASSERT_EQ(answers.size(), 1u);
        // The code, if any, is compared as an optional, so a missing error and an unexpected one
        // both fail.
        EXPECT_EQ(answers[0].second ? std::optional<int>(answers[0].second->code) : std::nullopt, c.errorCode);
        // An ad comes back exactly when no error is expected.
        EXPECT_EQ(answers[0].first != nullptr, !c.errorCode);
        if (answers[0].first) {
            EXPECT_EQ(answers[0].first->adUnitID(), c.unit);
        }
        // Every case expects 1, so refused and not-started requests are counted too.
        EXPECT_EQ(network.requestCount(), 1);
    }
}

// The line names the request by its kind, with the article the kind takes; never the unit.
TEST(BannerAdNetworkTest, EachKindOfRequestIsNamedInTheLineOfAMalformedUnit) {
    const struct {
        const char* kind;
        std::function<void(BannerAdNetwork&)> request;
    } cases[] = {
        {"a banner",
         [](BannerAdNetwork& network) {
             std::shared_ptr<platform::BannerView> banner = network.bannerView({320, 50});
             banner->setAdUnitID("pub-1/2");
             banner->loadRequest({});
         }},
        {"an interstitial", [](BannerAdNetwork& network) { network.loadInterstitial("pub-1/2", {}, [](auto, auto) {}); }},
        {"a rewarded", [](BannerAdNetwork& network) { network.loadRewardedAd("pub-1/2", {}, [](auto, auto) {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        BannerAdNetwork network;
        network.start();
        testing::internal::CaptureStderr();
        c.request(network);
        // For the banner case the expected line reads "AdNetwork: a banner request names a
        // malformed identifier; refused".
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "AdNetwork: " + std::string(c.kind) + " request names a malformed identifier; refused\n");
        // Runs the refusal the request posted to the shared main run loop before the next case
        // begins.
        deliver();
    }
}

TEST(BannerAdNetworkTest, ABannerShowsOnceAnAdHasLoadedAndAFailedRefreshKeepsIt) {
    BannerAdNetwork network;
    network.start();
    std::shared_ptr<platform::BannerView> banner =
        network.bannerView(BannerAdNetwork::portraitAnchoredAdaptiveBannerAdSize(320));
    EXPECT_EQ(banner->adSize().height, 50);
    EXPECT_EQ(BannerAdNetwork::portraitAnchoredAdaptiveBannerAdSize(768).height, 90);
    BannerEvents events;
    banner->setDelegate(&events);
    banner->setAdUnitID(kUnit);

    // The three loads run NoFill, Loaded, Error in turn; only the second is received, and the
    // first and third report their codes in that order.
    network.setOutcome(AdLoadOutcome::NoFill);
    banner->loadRequest({});
    deliver();
    EXPECT_FALSE(banner->isLoaded()) << "a failed banner stays empty";
    network.setOutcome(AdLoadOutcome::Loaded);
    banner->loadRequest({});
    deliver();
    EXPECT_TRUE(banner->isLoaded());
    network.setOutcome(AdLoadOutcome::Error);
    banner->loadRequest({});
    deliver();
    // The Error refresh leaves the ad that loaded before it in place.
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_EQ(events.received, 1);
    EXPECT_EQ(events.failures, (std::vector<int>{AdNetworkScript::kNoFillCode, AdNetworkScript::kNetworkErrorCode}));
}

TEST(BannerAdNetworkTest, ADroppedBannerHearsNothing) {
    BannerAdNetwork network;
    network.start();
    BannerEvents events;
    std::shared_ptr<platform::BannerView> banner = network.bannerView({320, 50});
    banner->setDelegate(&events);
    banner->setAdUnitID(kUnit);
    banner->loadRequest({});
    // The last reference goes before the posted answer runs, so the delegate is never told of the
    // load.
    banner.reset();
    deliver();
    EXPECT_EQ(events.received, 0);
}

TEST(BannerAdNetworkTest, AnInterstitialIsAScreenWithCloseShownOnceAndItsDismissalMayComeFromAnyThread) {
    BannerAdNetwork network;
    network.start();
    std::vector<std::thread> threads;
    // Each completion now runs on a new thread instead of the run loop; the threads are kept so
    // the test can join them before reading what they set.
    network.setDeliverer([&](std::function<void()> completion) { threads.emplace_back(std::move(completion)); });
    std::shared_ptr<platform::InterstitialAd> ad;
    network.loadInterstitial(kUnit, {}, [&](auto loaded, auto) { ad = loaded; });
    // Joining waits for the load answer and makes its write to ad visible here.
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    ASSERT_TRUE(ad);

    Dismissals listener;
    ad->setFullScreenContentDelegate(&listener);
    std::vector<platform::ModalScreen> shown;
    const platform::ModalScreenPresenter present = [&](platform::ModalScreen screen) { shown.push_back(screen); };
    ad->presentFromRootViewController(present);
    // The second presentation adds no screen.
    ad->presentFromRootViewController(present);
    ASSERT_EQ(shown.size(), 1u) << "an ad is shown once";
    EXPECT_TRUE(ad->wasPresented());
    EXPECT_TRUE(listener.dismissed.empty());

    // Pressing Close starts the dismissal through the deliverer, so it arrives on a thread that is
    // joined before the check.
    press(shown[0], AdNetworkScript::kCloseLabel);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(listener.dismissed, (std::vector<platform::InterstitialAd*>{ad.get()}));
}

}  // namespace
