// The ad facade on a launched game: the networks set up once the privacy chain has
// finished, privacy outcomes passed to the full-screen network, the pacing by the stored
// "NexTime" on an injected clock, the network drawn for each full-screen ad, and the
// banner in the navigation controller's view.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <cmath>
#include <optional>
#include <string>
#include <vector>

// Platform
#include "platform/UserDefaults.h"

// Glintor
#include "game/ui/BannerStrip.h"
#include "tests/game/services/AdTestSupport.h"

namespace {

using platform::GDPRConsent;

// Checks for the key first, so an absent stamp comes back as nullopt rather than as whatever
// doubleForKey yields for a missing key; the pacing and return rows need to tell "never stamped"
// from a stamp.
std::optional<double> storedStamp() {
    const platform::PropertyList stamp = platform::UserDefaults::shared().objectForKey(AdManager::kNextTimeKey);
    return stamp.isNone() ? std::nullopt : std::optional<double>(platform::UserDefaults::shared().doubleForKey(AdManager::kNextTimeKey));
}

// Until the tracking prompt is answered, the facade's banner and full-screen calls leave no trace:
// no adapter, no banner view, no ad request. Denying still completes the chain, and a repeated
// set-up call keeps the first adapter.
TEST_F(AdTest, TheNetworksAreSetUpOnceWhenTheTrackingPromptIsAnsweredAndNothingRunsBefore) {
    AdManager* manager = ads();
    // Creating the facade through ads() makes it the consent manager's delegate at once, which is
    // how the chain's set-up call reaches it later.
    EXPECT_EQ(ConsentManager::sharedManager()->delegate(), manager);
    // Three frames bring the chain to the tracking prompt, so the show and load calls below arrive
    // before any set-up.
    settle();
    manager->showBannerAd();
    manager->loadFullScreenAd();
    EXPECT_FALSE(manager->admob());
    EXPECT_EQ(navigation()->bannerViewCount(), 0u);
    EXPECT_FALSE(manager->isFullScreenAdAvailable());
    EXPECT_EQ(bannerNetwork().requestCount() + fullscreenNetwork().requestCount(), 0);

    // pressButton yields false when no button with that label is showing, so this also checks that
    // the tracking prompt is up.
    ASSERT_TRUE(modal()->pressButton(platform::TrackingPermissionService::kDenyLabel)) << "denying still sets up";
    settle();
    AdmobAdapter* admob = manager->admob();
    ASSERT_TRUE(admob);
    EXPECT_EQ(admob->position(), AdmobAdapter::kTop);
    EXPECT_EQ(manager->chartboost(), ChartboostAdapter::sharedAdapter());
    EXPECT_TRUE(bannerNetwork().isStarted());
    EXPECT_TRUE(fullscreenNetwork().isStarted()) << "the settings' placeholder identity is well formed";
    // EXPECT_FALSE on the optional checks that no consent outcome was passed at all, not that a
    // NonBehavioral one was.
    EXPECT_FALSE(fullscreenNetwork().dataUseConsent()) << "outside the consent region";

    // The set-up entry point called again must reuse the adapter; an equal pointer shows no second
    // AdmobAdapter was made.
    manager->SetupAdNetwork();
    EXPECT_EQ(manager->admob(), admob);
}

// Per the rows, a vendor string of "1" gives Behavioral, "0" or none gives NonBehavioral, and the
// not-required outcome clears the network's consent altogether.
TEST_F(AdTest, EveryLaterPrivacyOutcomeReachesTheFullScreenNetworkAndMissingConsentIsNotPersonal) {
    setUpNetworks();
    const struct {
        const char* name;
        std::optional<std::string> vendorConsents;  // none: not required
        bool notRequired;
        std::optional<GDPRConsent> expected;
    } cases[] = {
        {"consent", "1", false, GDPRConsent::Behavioral},
        {"vendor refusal", "0", false, GDPRConsent::NonBehavioral},
        {"no vendor string", std::nullopt, false, GDPRConsent::NonBehavioral},
        {"not required", std::nullopt, true, std::nullopt},
    };
    ConsentManager* consent = ConsentManager::sharedManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first plants Behavioral, so a NonBehavioral or cleared result must come from
        // that case's outcome and not linger from the case before.
        fullscreenNetwork().addDataUseConsent(GDPRConsent::Behavioral);
        if (c.vendorConsents)
            platform::UserDefaults::shared().setString(*c.vendorConsents, platform::ConsentService::kVendorConsentsKey);
        else
            platform::UserDefaults::shared().removeObjectForKey(platform::ConsentService::kVendorConsentsKey);
        if (c.notRequired)
            consent->NotRequiredToGetConsent();
        else
            consent->ObtainedConsentState();
        settle();
        EXPECT_EQ(fullscreenNetwork().dataUseConsent(), c.expected);
    }
}

// The rows pin 600 and exactly 1200 seconds since the stamp as not due, 1260 as due, and a missing
// stamp, a stamp equal to now or one in the future as due.
TEST_F(AdTest, PacingAllowsOneOpportunityIn1200SecondsAndStampsOnlyWhenItAnswersYes) {
    const struct {
        const char* name;
        std::optional<double> stampAgo;  // none: no stamp stored
        bool due;
    } cases[] = {
        {"first run", std::nullopt, true},
        {"10 minutes later", 600, false},
        {"exactly 20 minutes later", 1200, false},
        {"21 minutes later", 1260, true},
        {"a stamp in the future", -3600, true},
        {"a stamp of now", 0, true},
    };
    useTestClock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stamp is set stampAgo seconds before now: for the 1260 row it is clock minus 1260,
        // twenty-one minutes back.
        if (c.stampAgo)
            platform::UserDefaults::shared().setDouble(clock - *c.stampAgo, AdManager::kNextTimeKey);
        else
            platform::UserDefaults::shared().removeObjectForKey(AdManager::kNextTimeKey);
        // isTimeup is not a pure query: a yes rewrites the stored stamp to the clock's time.
        EXPECT_EQ(ads()->isTimeup(), c.due);
        if (c.due)
            EXPECT_EQ(storedStamp(), clock);
        else
            EXPECT_EQ(storedStamp(), clock - *c.stampAgo) << "a NO leaves the stamp";
    }
}

// With every draw scripted to 0, arming with nothing loaded writes no stamp; then returns at 0, 10
// and 21 minutes each reload both networks, and only the first and last show an ad and restamp.
TEST_F(AdTest, AReturnShowsAnAdAtOnceThenNoneForTwentyMinutesAndArmingWithoutAnAdStampsNothing) {
    setUpNetworks();
    useTestClock();
    scriptDraws({});
    EXPECT_FALSE(ads()->isFullScreenAdAvailable()) << "not armed";

    loadAds(false, false);
    EXPECT_TRUE(ads()->canShowFullScreenAd());
    EXPECT_FALSE(ads()->isFullScreenAdAvailable()) << "armed without an ad";
    EXPECT_EQ(storedStamp(), std::nullopt);

    const struct {
        double minutesLater;
        bool shows;
    } returns[] = {{0, true}, {10, false}, {21, true}};
    // Each return's time is set from start, not from the return before, so the 21-minute return is
    // 1260 seconds after the first show.
    const double start = clock;
    for (const auto& r : returns) {
        SCOPED_TRACE(r.minutesLater);
        clock = start + r.minutesLater * 60;
        loadAds(true, true);
        // Availability goes through pacing: at 0 minutes no stamp is stored, so it is due and
        // stamps start; at 10 minutes only 600 seconds have passed since start.
        const bool available = ads()->isFullScreenAdAvailable();
        EXPECT_EQ(available, r.shows);
        if (available) {
            ads()->showFullScreenAd();
            EXPECT_FALSE(ads()->canShowFullScreenAd());
            EXPECT_TRUE(modal()->pressButton(platform::AdNetworkScript::kCloseLabel));
            // Frames let the dismissal reach the adapters before the next return reloads.
            settle();
        }
        // Returns before 20 minutes keep the first stamp; the others restamp at their clock, which
        // for the 0-minute return equals start.
        EXPECT_EQ(storedStamp(), r.minutesLater < 20 ? start : clock);
    }
}

// Per the rows, a draw above 29 picks the banner network and 29 or 129 the full-screen one; a
// picked network that is not ready costs another draw, and kMaxDraws draws without a show give up
// with the facade still armed.
TEST_F(AdTest, TheNetworkOfEachAdIsDrawnAndThirtyDrawsWithoutOneShowNothing) {
    enum Shown { None, BannerNetwork, FullscreenNetwork };
    const struct {
        const char* name;
        bool bannerReady, fullscreenReady;
        std::deque<uint32_t> draws;
        Shown shown;
        int drawsMade;
    } cases[] = {
        {"both ready, a draw above 29", true, true, {30}, BannerNetwork, 1},
        {"both ready, 29", true, true, {129}, FullscreenNetwork, 1},
        {"banner network only, it waits for a draw above 29", true, false, {0, 29, 99}, BannerNetwork, 3},
        {"full-screen network only", false, true, {99}, FullscreenNetwork, 1},
        {"banner network only, 30 low draws", true, false, {}, None, AdManager::kMaxDraws},
        {"neither ready", false, false, {50}, None, AdManager::kMaxDraws},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUpNetworks();
        loadAds(c.bannerReady, c.fullscreenReady);
        ASSERT_EQ(ads()->admob()->isFullScreenAdAvailable(), c.bannerReady);
        ASSERT_EQ(ads()->chartboost()->isFullScreenAdAvailable(), c.fullscreenReady);
        // The scripted source increments this member on every draw, so it is zeroed before each
        // case's show.
        drawsMade = 0;
        scriptDraws(c.draws);
        ads()->showFullScreenAd();
        EXPECT_EQ(drawsMade, c.drawsMade);
        const platform::InterstitialAd* held = ads()->admob()->heldFullScreenAd();
        // The banner network showed if its held interstitial was presented; the full-screen
        // network showed if it was ready and no longer is, having spent its ad.
        const Shown shown = held && held->wasPresented()                                          ? BannerNetwork
                            : c.fullscreenReady && !ads()->chartboost()->isFullScreenAdAvailable() ? FullscreenNetwork
                                                                                                   : None;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(modal()->isShowing(), c.shown != None);
        EXPECT_EQ(ads()->canShowFullScreenAd(), c.shown == None) << "a show disarms";
        // The next case starts afresh.
        if (modal()->isShowing()) modal()->pressButton(platform::AdNetworkScript::kCloseLabel);
        settle();
        // shutDown followed by SetUp runs the fixture's start again inside the loop, so no ad,
        // draw script or screen carries into the next case.
        shutDown();
        SetUp();
    }
}

// A shown interstitial stays held through a reload; only its dismissal drops it, and the load
// after that holds a new, unpresented ad.
TEST_F(AdTest, ADismissedInterstitialIsDroppedAndTheNextLoadFetchesAFreshOne) {
    setUpNetworks();
    loadAds(true, false);
    const platform::InterstitialAd* first = ads()->admob()->heldFullScreenAd();
    ASSERT_TRUE(first);
    // Showing on the adapter directly bypasses the facade's pacing and draw.
    ads()->admob()->showFullScreenAd();
    ASSERT_TRUE(modal()->isShowing());
    const int requests = bannerNetwork().requestCount();
    ads()->loadFullScreenAd();
    EXPECT_EQ(bannerNetwork().requestCount(), requests) << "the shown ad is held until dismissed";

    ASSERT_TRUE(modal()->pressButton(platform::AdNetworkScript::kCloseLabel));
    settle();
    EXPECT_FALSE(ads()->admob()->heldFullScreenAd());
    loadAds(true, false);
    EXPECT_TRUE(ads()->admob()->heldFullScreenAd());
    EXPECT_FALSE(ads()->admob()->heldFullScreenAd()->wasPresented());
}

// The banner sits at the top across the view's width at 50 points high, a second show adds no
// second view, and removal takes away both the view and the strip's pixels.
TEST_F(AdTest, ABannerShowsAtTheTopOnceLoadedAndShowingTwiceMakesOne) {
    setUpNetworks();
    ads()->removeBannerAd();
    EXPECT_EQ(navigation()->bannerViewCount(), 0u) << "removing none does nothing";

    ads()->showBannerAd();
    ads()->showBannerAd();
    EXPECT_EQ(navigation()->bannerViewCount(), 1u);
    const platform::BannerView* banner = ads()->admob()->banner();
    ASSERT_TRUE(banner);
    const CGSize view = navigation()->viewSize();
    EXPECT_EQ(banner->frame(), (CGRect{{0, 0}, {view.width, 50}}));

    int width = 0, height = 0;
    auto topPixel = [&] {
        const std::vector<uint8_t> pixels = app->director()->view()->readPixels(width, height);
        // Four bytes a pixel: row 10 times the width, plus column 10, times 4 gives the offset of
        // the pixel's first channel; the size_t casts keep the product in size_t.
        const uint8_t* p = pixels.data() + (size_t(10) * size_t(width) + 10) * 4;  // (10, 10) from the top left, off the text
        return _vxColor4B{p[0], p[1], p[2], p[3]};
    };
    // The view's frame holds 5 or 6 bits a channel.
    auto isStrip = [](_vxColor4B pixel) {
        const _vxColor4B want = BannerStrip::kColour;
        // Each colour channel may differ by up to 8 from kColour; alpha is not compared.
        return std::abs(pixel.r - want.r) <= 8 && std::abs(pixel.g - want.g) <= 8 && std::abs(pixel.b - want.b) <= 8;
    };
    // Frames let the director draw the strip before the pixels are read.
    settle();
    EXPECT_TRUE(isStrip(topPixel()));

    ads()->removeBannerAd();
    EXPECT_EQ(navigation()->bannerViewCount(), 0u);
    EXPECT_FALSE(ads()->admob()->banner());
    settle();
    EXPECT_FALSE(isStrip(topPixel()));
}

// An error outcome still puts the banner view in place, but its banner is never marked loaded.
TEST_F(AdTest, AFailedBannerStaysEmpty) {
    setUpNetworks();
    bannerNetwork().setOutcome(platform::AdLoadOutcome::Error);
    ads()->showBannerAd();
    settle();
    EXPECT_EQ(navigation()->bannerViewCount(), 1u);
    EXPECT_FALSE(ads()->admob()->banner()->isLoaded());
}

}  // namespace
