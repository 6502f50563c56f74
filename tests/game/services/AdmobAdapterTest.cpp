// The banner network's adapter: where its banner sits in the view for each position and
// size setting (the game uses the top and the adaptive size), and the network's answers
// from another thread taken up on the main one.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <thread>
#include <vector>

// Platform
#include "platform/RunLoop.h"

// Glintor
#include "tests/game/services/AdTestSupport.h"

namespace {

TEST_F(AdTest, TheBannerSpansTheViewAtItsEdgeOrIsCentredAtAManualSize) {
    const struct {
        const char* name;
        int32_t position;
        std::optional<CGSize> manual;
        CGRect frame;  // in a 320 x 480 view, y from the top
    } cases[] = {
        {"top, adaptive", AdmobAdapter::kTop, std::nullopt, {{0, 0}, {320, 50}}},
        {"bottom, adaptive", AdmobAdapter::kBottom, std::nullopt, {{0, 430}, {320, 50}}},
        {"top, manual", AdmobAdapter::kTop, CGSize{300, 60}, {{10, 0}, {300, 60}}},
        {"bottom, manual wider than the view", AdmobAdapter::kBottom, CGSize{400, 60}, {{0, 420}, {320, 60}}},
    };
    ASSERT_EQ(navigation()->viewSize(), (CGSize{320, 480}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<AdmobAdapter> admob = AdmobAdapter::adapter();
        admob->configBannerPosition(c.position);
        if (c.manual) admob->configBannerSize(*c.manual);
        admob->showBannerAd();
        ASSERT_TRUE(admob->banner());
        EXPECT_EQ(admob->banner()->frame(), c.frame);
        admob->removeBannerAd();
    }
}

TEST_F(AdTest, AnInterstitialLoadedOrDismissedOnAnotherThreadReachesTheAdapterOnTheMainOne) {
    std::vector<std::thread> threads;
    bannerNetwork().setDeliverer([&](std::function<void()> completion) { threads.emplace_back(std::move(completion)); });
    auto joinAll = [&] {
        for (std::thread& thread : threads) thread.join();
        threads.clear();
    };
    Ref<AdmobAdapter> admob = AdmobAdapter::adapter();
    admob->loadFullScreenAd();
    joinAll();
    EXPECT_FALSE(admob->isFullScreenAdAvailable()) << "not before the main run loop's next pass";
    platform::RunLoop::main().runPass();
    ASSERT_TRUE(admob->isFullScreenAdAvailable());

    admob->showFullScreenAd();
    ASSERT_TRUE(modal()->pressButton(platform::AdNetworkScript::kCloseLabel));
    joinAll();
    EXPECT_TRUE(admob->heldFullScreenAd()) << "not before the main run loop's next pass";
    platform::RunLoop::main().runPass();
    EXPECT_FALSE(admob->heldFullScreenAd());
    bannerNetwork().setDeliverer(platform::deliverOnMainRunLoop);
}

}  // namespace
