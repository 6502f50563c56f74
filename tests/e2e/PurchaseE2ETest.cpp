// The remove-ads panel in the real glintor program against the local store: opened from
// the options menu, its offer buttons drawn where they belong on every kind of device,
// "Return" bringing the options menu back, and a purchase on the store's payment sheet
// that the next launch remembers.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <filesystem>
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

TEST(PurchaseE2ETest, APurchaseOnThePaymentSheetRemovesTheOptionInTheNextLaunch) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    const CGPoint c = session.center();
    const CGPoint options = {session.design().width - 5 * 40, 40};
    session.tap(20, options);
    session.tap(40, {c.x, c.y - 60});  // Remove Advertisement
    session.tap(70, {c.x, c.y - 70});  // Buy
    // The sheet's first button ("Buy") where the modal layer lays out four on the phone.
    session.tap(100, {c.x, c.y + 43});
    ASSERT_EQ(session.run(130), 0);
    EXPECT_TRUE(std::filesystem::exists(temporary.path() + "/Store.plist")) << "the store keeps what is owned";

    session.tap(20, options);
    ASSERT_EQ(session.run(50), 0);
    auto image = platform::decodeImageFile(session.screenshot(), 4096);
    ASSERT_TRUE(image);
    EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y}))) << "the colour switch";
    EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y - 60}))) << "Return moved up";
    EXPECT_FALSE(isButton(session.pixelAt(*image, {c.x - 60, c.y - 120}))) << "no third button";
}

INSTANTIATE_TEST_SUITE_P(Devices, PurchaseE2ETest, testing::Values("phone", "tablet"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
