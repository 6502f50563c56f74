// The banner network's adapter: where its banner sits in the view for each position and
// size setting (the game uses the top and the adaptive size).

// GoogleTest
#include <gtest/gtest.h>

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

}  // namespace
