// The remove-ads panel in the real glintor program against the local store: opened from
// the options menu, its offer buttons drawn where they belong on every kind of device,
// "Return" bringing the options menu back, and a purchase on the store's payment sheet
// that the next launch remembers, also when the program ends (or is killed) between the
// payment and its finish.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

// Platform
#include "platform/UserDefaults.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/ServiceSettings.h"

// Glintor
#include "game/board/GameControl.h"
#include "tests/e2e/GlintorSession.h"
#include "tests/support/CaseName.h"
#include "tests/support/Paths.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

class PurchaseE2ETest : public testing::TestWithParam<const char*> {};

TEST_P(PurchaseE2ETest, ThePanelOffersBuyRestoreAndReturnThenGoesBackToTheOptions) {
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path(), GetParam());
    const CGPoint c = session.center();
    const double a = session.isTablet() ? 45 : 40, gap = session.menuRowGap();
    // A place of the panel's buttons that no button of the options menu covers.
    const double panelOnly = session.isTablet() ? -70 : -170;
    session.tap(20, {session.design().width - 5 * a, a});  // options
    session.tap(40, {c.x, c.y - gap});                      // Remove Advertisement
    ASSERT_EQ(session.run(70), 0);
    auto image = platform::decodeImageFile(session.screenshot(), 4096);
    ASSERT_TRUE(image);
    for (const double dy : {-70.0, -120.0, -170.0})
        EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x - 60, c.y + dy}))) << "panel button at " << dy;
    EXPECT_FALSE(isButton(session.pixelAt(*image, {c.x - 60, c.y}))) << "the options menu is away";

    session.tap(20, {session.design().width - 5 * a, a});
    session.tap(40, {c.x, c.y - gap});
    session.tap(70, {c.x, c.y - 170});  // Return
    ASSERT_EQ(session.run(100), 0);
    image = platform::decodeImageFile(session.screenshot(), 4096);
    ASSERT_TRUE(image);
    for (const double dy : {0.0, -gap, -2 * gap})
        EXPECT_TRUE(isButton(session.pixelAt(*image, {c.x + session.menuButtonLeftOfLabel(), c.y + dy})))
            << "options button at " << dy;
    EXPECT_FALSE(isButton(session.pixelAt(*image, {c.x - 60, c.y + panelOnly}))) << "the panel is closed";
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

using case_name::PrintTo;

/// How the run that pays ends.
struct PaymentEnd {
    const char* name;
    bool killed;  ///< else the run ends in the frame of the payment
};

class UnfinishedPaymentE2ETest : public testing::TestWithParam<PaymentEnd> {};

TEST_P(UnfinishedPaymentE2ETest, APaymentTheProgramDidNotLiveToFinishTurnsAdsOffInTheNextLaunch) {
    platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    const TemporaryDirectory temporary;
    GlintorSession session(temporary.path());
    const CGPoint center = session.center();
    session.tap(20, {session.design().width - 5 * 40, 40});  // options
    session.tap(40, {center.x, center.y - 60});               // Remove Advertisement
    session.tap(70, {center.x, center.y - 70});               // Buy
    session.tap(100, {center.x, center.y + 43});              // the sheet's "Buy"
    const std::string storeFile = temporary.path() + "/" + platform::LocalStoreService::kFileName;
    if (!GetParam().killed) {
        ASSERT_EQ(session.run(101), 0);
        EXPECT_EQ(platform::LocalStoreService(temporary.path()).unfinishedTransactions().size(), 1u);
    } else {
        const pid_t program = session.start(1000000);
        ASSERT_GT(program, 0);
        int status = 0;
        // The file appears whole (it is renamed into place) with the payment's first write.
        while (!std::filesystem::exists(storeFile) && waitpid(program, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program ended before the payment";
    }
    platform::UserDefaults::setDirectory(temporary.path());
    EXPECT_TRUE(platform::UserDefaults::shared().boolForKey(GameControl::kAdsRemovedKey) ||
                !platform::LocalStoreService(temporary.path()).unfinishedTransactions().empty())
        << "the game has turned ads off, or the store still holds the payment";

    ASSERT_EQ(session.run(30), 0);
    platform::UserDefaults::setDirectory(temporary.path());
    EXPECT_TRUE(platform::UserDefaults::shared().boolForKey(GameControl::kAdsRemovedKey));
    EXPECT_TRUE(platform::LocalStoreService(temporary.path()).unfinishedTransactions().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, UnfinishedPaymentE2ETest,
                         testing::Values(
                             // The sheet's "Buy" is released in frame 101, and the observer's turn comes in a later pass.
                             PaymentEnd{"InThePaymentsFrame", false},
                             // Killed as soon as the payment is on disk: before or after the finish, nothing is lost.
                             PaymentEnd{"KilledOnceOnDisk", true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Devices, PurchaseE2ETest, testing::Values("phone", "tablet"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
