// The remove-ads panel in the real glintor program against the local store: opened from
// the options menu, its offer buttons drawn where they belong on every kind of device,
// and "Return" bringing the options menu back.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>

// Glintor
#include "tests/e2e/GlintorSession.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

class PurchaseE2ETest : public testing::TestWithParam<const char*> {};

TEST_P(PurchaseE2ETest, ThePanelOffersBuyRestoreAndReturnThenGoesBackToTheOptions) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path(), GetParam());
    const CGPoint c = session.center();
    const double a = session.isTablet() ? 45 : 40;
    session.tap(20, {session.design().width - 5 * a, a});  // options
    session.tap(40, {c.x, c.y - 60});                       // Remove Advertisement
    ASSERT_EQ(session.run(70), 0);
    auto image = platform::decodeImageFile(session.screenshot(), 4096);
    ASSERT_TRUE(image);
    for (const double dy : {-70.0, -120.0, -170.0})
        EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y + dy}))) << "panel button at " << dy;
    EXPECT_FALSE(isButton(session.pixelAt(*image, {c.x - 60, c.y}))) << "the options menu is away";

    session.tap(20, {session.design().width - 5 * a, a});
    session.tap(40, {c.x, c.y - 60});
    session.tap(70, {c.x, c.y - 170});  // Return
    ASSERT_EQ(session.run(100), 0);
    image = platform::decodeImageFile(session.screenshot(), 4096);
    ASSERT_TRUE(image);
    for (const double dy : {0.0, -60.0, -120.0})
        EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y + dy}))) << "options button at " << dy;
    EXPECT_FALSE(isButton(session.pixelAt(*image, {c.x - 60, c.y - 170}))) << "the panel is closed";
}

INSTANTIATE_TEST_SUITE_P(Devices, PurchaseE2ETest, testing::Values("phone", "tablet"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
