// The full-screen network stand-in: its start with the application's identity, the GDPR
// data-use consent it keeps, and an interstitial cached by the scripted outcome, shown as a
// "Close" screen that spends it.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/RunLoop.h"
#include "platform/services/FullscreenAdNetwork.h"

namespace {

using platform::AdLoadOutcome;
using platform::AdNetworkScript;
using platform::FullscreenAdNetwork;
using platform::FullscreenInterstitial;
using platform::ServiceError;

const std::string kAppID = "0123456789abcdef01234567";
const std::string kSignature = "0123456789ABCDEF0123456789abcdef01234567";

// Runs one pass of the main run loop, where the network posts its answers; a check made before
// this call sees none of them.
void deliver() { platform::RunLoop::main().runPass(); }

// Records what the interstitial tells its delegate: each cache outcome as an error code, and how
// many times the ad was dismissed.
struct Events : platform::FullscreenAdDelegate {
    void didCacheAd(FullscreenInterstitial&, const std::optional<ServiceError>& error) override {
        // A cache with no error is recorded as 0. For example, a `NoFill` outcome pushes
        // `AdNetworkScript::kNoFillCode`, while `Loaded` pushes 0.
        cached.push_back(error ? error->code : 0);
    }
    void didDismissAd(FullscreenInterstitial&) override { ++dismissed; }
    std::vector<int> cached;
    int dismissed = 0;
};

// Each case starts a fresh network and checks three things: what `start` writes to stderr, whether
// `isStarted()` holds right away, and that exactly one completion arrives after a pass, with no
// error only when the start succeeded.
TEST(FullscreenAdNetworkTest, ItStartsOnlyWithAnIdentityOfTwentyFourAndFortyHexDigits) {
    const struct {
        const char* name;
        std::string appID, signature;
        bool starts;
        bool said;  // a malformed part is refused in one line; a missing one the settings said
    } cases[] = {
        {"well formed", kAppID, kSignature, true, false},
        {"short ID", kAppID.substr(1), kSignature, false, true},
        {"long signature", kAppID, kSignature + "0", false, true},
        {"not hexadecimal", "0123456789abcdef0123456g", kSignature, false, true},
        {"empty", "", "", false, false},
        {"no signature", kAppID, "", false, false},
    };
    // For example, "short ID" drops the first character and leaves 23 digits, so `start` refuses
    // it, prints the malformed line and answers with an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullscreenAdNetwork network;
        std::vector<std::optional<ServiceError>> answers;
        // Stderr is captured around `start` alone, so the expected text is exactly what `start`
        // writes.
        testing::internal::CaptureStderr();
        network.start(c.appID, c.signature, [&](auto error) { answers.push_back(error); });
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.said ? "FullscreenAdNetwork: the application ID or signature is malformed; not started\n" : "");
        // This is checked before `deliver()`, so `start` sets the started state itself, not the
        // queued completion.
        EXPECT_EQ(network.isStarted(), c.starts);
        deliver();
        ASSERT_EQ(answers.size(), 1u);
        // `!answers[0]` is true when the completion carried no error, and it must match `starts`.
        EXPECT_EQ(!answers[0], c.starts);
    }
}

// Each case scripts one load outcome, caches an ad at a location, then tries to show it. Only a
// started network with the `Loaded` outcome and a named location caches, shows a Close screen and
// is dismissed.
TEST(FullscreenAdNetworkTest, CachingAnswersTheScriptedOutcomeAndShowingSpendsTheAd) {
    const struct {
        const char* name;
        bool started;
        AdLoadOutcome outcome;
        int code;  // 0: cached
        std::string location = "HomeScreen";
    } cases[] = {
        {"loaded", true, AdLoadOutcome::Loaded, 0},
        {"no fill", true, AdLoadOutcome::NoFill, AdNetworkScript::kNoFillCode},
        {"error", true, AdLoadOutcome::Error, AdNetworkScript::kNetworkErrorCode},
        {"not started", false, AdLoadOutcome::Loaded, AdNetworkScript::kNotStartedCode},
        // Names none, as a banner request without a unit: nothing malformed to say.
        {"no location", true, AdLoadOutcome::Loaded, AdNetworkScript::kBadIdentifierCode, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullscreenAdNetwork network;
        // The completion is an empty function; this test needs no answer from `start`.
        if (c.started) network.start(kAppID, kSignature, {});
        network.setOutcome(c.outcome);
        Events events;
        auto ad = std::make_shared<FullscreenInterstitial>(network, c.location, &events);
        testing::internal::CaptureStderr();
        ad->cache();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(ad->isCached()) << "the outcome arrives through the main run loop";
        deliver();
        EXPECT_EQ(events.cached, std::vector<int>{c.code});
        EXPECT_EQ(ad->isCached(), c.code == 0);

        std::vector<platform::ModalScreen> shown;
        // `show` is called in every case. The screen is only passed to the callback when the ad
        // was cached, and `isCached()` is false afterwards either way.
        ad->show([&](platform::ModalScreen screen) { shown.push_back(std::move(screen)); });
        ASSERT_EQ(shown.size(), c.code == 0 ? 1u : 0u) << "only a cached ad shows";
        EXPECT_FALSE(ad->isCached());
        if (shown.empty()) continue;
        ASSERT_EQ(shown[0].buttons.size(), 1u);
        EXPECT_EQ(shown[0].buttons[0].label, AdNetworkScript::kCloseLabel);
        // Pressing Close runs the button's completion; the following pass then delivers the
        // dismissal that `events` counts.
        shown[0].buttons[0].completion();
        deliver();
        EXPECT_EQ(events.dismissed, 1);
    }
}

// The consent is a single value: a second add replaces the first, and clearing it leaves none.
TEST(FullscreenAdNetworkTest, TheDataUseConsentIsReplacedAndWithdrawn) {
    FullscreenAdNetwork network;
    EXPECT_FALSE(network.dataUseConsent());
    network.addDataUseConsent(platform::GDPRConsent::Behavioral);
    network.addDataUseConsent(platform::GDPRConsent::NonBehavioral);
    EXPECT_EQ(network.dataUseConsent(), platform::GDPRConsent::NonBehavioral);
    network.clearDataUseConsent();
    EXPECT_FALSE(network.dataUseConsent());
}

}  // namespace
