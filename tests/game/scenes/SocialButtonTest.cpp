// The "Share" button: empty when nothing can be shared, an action sheet of the available
// services in the player's language (decline first), and the chosen service's compose
// sheet 0.2 s later on the scheduler, waiting while the director is paused. In the title
// scene's main menu it sits under "LeaderBoard" and leaves the other items as they are.

// STD
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

// Platform
#include "platform/services/LocalSocialService.h"

// Vexel
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"

// Glintor
#include "game/scenes/MainScene.h"
#include "game/scenes/SocialButton.h"
#include "game/services/SocialShare.h"
#include "game/ui/Button.h"
#include "game/ui/ModalLayer.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using platform::SocialServiceType;

class SocialButtonTest : public ButtonTest {
protected:
    const ScopedEnvironment language{"LANGUAGE"};

    /// The device set up for exactly the services listed, on system version.
    static void setUp(const std::vector<SocialServiceType>& available, const char* version = "17.0") {
        platform::LocalSocialService& service = platform::LocalSocialService::shared();
        // All four service types are switched off before the listed ones are switched on, so only
        // the listed services remain available. Indices 0 to 3 are the buttonID values used in the
        // tests.
        for (int n = 0; n < 4; ++n) service.setAvailable(SocialServiceType(n), false);
        for (SocialServiceType type : available) service.setAvailable(type, true);
        service.setSystemVersion(version);
        SocialShare::purgeShared();  // it reads the version once
    }
    /// A share button at (160, 120) of the running scene.
    SocialButton* placed() {
        // tapGL at the same point (160, 120) reaches this button.
        SocialButton* button = SocialButton::node();
        button->setPosition({160, 120});
        scene->addChild(button);
        return button;
    }
    /// The labels of the screen on show, or nothing.
    static std::vector<std::string> shownLabels() {
        std::vector<std::string> labels;
        ModalLayer* modal = ModalLayer::sharedModalLayer();
        // With no screen on show the result is empty, which the cases compare with an empty sheet.
        if (modal->isShowing())
            for (const platform::ModalButton& button : modal->screen().buttons) labels.push_back(button.label);
        return labels;
    }
    static std::string shownTitle() {
        ModalLayer* modal = ModalLayer::sharedModalLayer();
        // With no screen on show the result is "".
        return modal->isShowing() ? modal->screen().title : "";
    }
};

TEST_F(SocialButtonTest, TheSheetListsTheAvailableServicesInOrderAfterTheDecline) {
    using T = SocialServiceType;
    // This is the sheet's order whatever order the services are listed in. The "Sina and Tencent"
    // case lists Sina first, yet its sheet shows Tencent first, with ids {2, 3}.
    const std::vector<T> every = {T::Facebook, T::Twitter, T::TencentWeibo, T::SinaWeibo};
    const struct {
        const char* name;
        std::vector<T> available;
        const char* version;
        const char* locale;
        std::vector<std::string> sheet;  // empty: no button at all
        // For each sheet entry after the decline, this is the service's index in every. Dropping
        // Tencent on 6.1 gives {0, 1, 3}.
        std::vector<int32_t> buttonID;
    } cases[] = {
        {"nothing set up", {}, "17.0", "en_US", {}, {}},
        {"everything",
         every,
         "17.0",
         "en_US",
         {"No, Thanks", "Share to Facebook", "Share to Twitter", "Share to Tencent weibo", "Share to Sina weibo"},
         {0, 1, 2, 3}},
        {"below 7.0: no Tencent",
         every,
         "6.1",
         "zh_TW",
         {"不用了，謝謝", "Facebook 分享", "Twitter 分享", "新浪微博 分享"},
         {0, 1, 3}},
        {"Tencent alone below 7.0", {T::TencentWeibo}, "6.1", "en_US", {}, {}},
        {"below 6.0", every, "5.1.1", "en_US", {}, {}},
        {"Sina and Tencent", {T::SinaWeibo, T::TencentWeibo}, "7.0", "zh_CN", {"不用了，谢谢", "腾讯微博 分享", "新浪微博 分享"},
         {2, 3}},
        {"the first of the player's languages that the game ships",
         every,
         "17.0",
         "fr:zh_TW",
         {"不用了，謝謝", "Facebook 分享", "Twitter 分享", "騰訊微博 分享", "新浪微博 分享"},
         {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The language is set before GameControl is purged so that the new GameControl reads it.
        // setUp then resets SocialShare for the case's version.
        setenv("LANGUAGE", c.locale, 1);
        GameControl::purgeSharedGameControl();
        setUp(c.available, c.version);
        SocialButton* button = placed();
        // With nothing to share, the button holds no child, and asking it for the sheet shows
        // nothing.
        if (c.sheet.empty()) {
            EXPECT_EQ(button->button(), nullptr);
            EXPECT_EQ(button->children(), nullptr) << "an empty layer";
            button->showSendMessageWindow();
            EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing());
            continue;
        }
        ASSERT_NE(button->button(), nullptr);
        button->showSendMessageWindow();
        EXPECT_EQ(shownLabels(), c.sheet);
        EXPECT_EQ(shownTitle(), SocialShare::texts(GameControl::sharedGameControl()->language()).title);
        for (size_t i = 0; i < c.buttonID.size(); ++i) EXPECT_EQ(button->buttonID()[i], c.buttonID[i]) << i;
        // The last entry chosen: its service becomes the channel.
        ASSERT_TRUE(ModalLayer::sharedModalLayer()->pressButton(c.sheet.back()));
        // Pressing the last entry must make its id the channel. For the "everything" case the
        // channel is 3.
        EXPECT_EQ(button->channel(), c.buttonID.back());
        // Each case places a new button at the same point, so the old one is removed first.
        scene->removeChild(button, true);
    }
}

TEST_F(SocialButtonTest, WithOnlyTwitterTheComposeSheetFollowsTheChoiceAfterTwoTenths) {
    setUp({SocialServiceType::Twitter});
    placed();
    tapGL({160, 120});
    EXPECT_EQ(shownLabels(), (std::vector<std::string>{"No, Thanks", "Share to Twitter"}));
    EXPECT_EQ(ModalLayer::sharedModalLayer()->screen().buttons[0].style, platform::ModalButtonStyle::Destructive);
    EXPECT_TRUE(sounds.empty()) << "the share button does not click";

    ASSERT_TRUE(ModalLayer::sharedModalLayer()->pressButton("Share to Twitter"));
    // At 60 frames a second, six frames are the 0.1 s named below.
    frames(6);
    EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing()) << "0.1 s after the choice";
    // framesUntil gives up after 30 frames, half a second. A positive count means the compose
    // sheet came after the choice, not with it.
    const int waited = framesUntil([] { return ModalLayer::sharedModalLayer()->isShowing(); }, 30);
    ASSERT_GT(waited, 0);
    EXPECT_EQ(shownTitle(), "Twitter");
    EXPECT_EQ(shownLabels(), (std::vector<std::string>{"Cancel", "Send"}));
    ASSERT_TRUE(ModalLayer::sharedModalLayer()->pressButton("Send"));
    // Thirty frames after "Send", the compose sheet must not come back.
    frames(30);
    EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing()) << "once only";
}

TEST_F(SocialButtonTest, TheDelayWaitsWhileTheDirectorIsPaused) {
    setUp({SocialServiceType::Twitter});
    SocialButton* button = placed();
    button->showSendMessageWindow();
    ASSERT_TRUE(ModalLayer::sharedModalLayer()->pressButton("Share to Twitter"));
    VXDirector::sharedDirector()->pause();
    // At 60 frames a second, 120 frames are the 2 s named below.
    frames(120);
    EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing()) << "2 s paused";
    VXDirector::sharedDirector()->resume();
    // More than six frames are needed after resuming, so no time counted toward the delay while
    // the director was paused.
    EXPECT_GT(framesUntil([] { return ModalLayer::sharedModalLayer()->isShowing(); }, 30), 6);
    EXPECT_EQ(shownTitle(), "Twitter");
}

TEST_F(SocialButtonTest, DecliningOpensNothing) {
    setUp({SocialServiceType::Facebook});
    SocialButton* button = placed();
    button->showSendMessageWindow();
    ASSERT_TRUE(ModalLayer::sharedModalLayer()->pressButton("No, Thanks"));
    frames(30);
    EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing());
    // With Facebook alone the sheet holds the decline at 0 and Facebook at 1. Index 1 is the only
    // one left out.
    for (int index : {-1, 0, 2, 5}) button->actionSheet(index);  // no entry behind these
    frames(30);
    EXPECT_FALSE(ModalLayer::sharedModalLayer()->isShowing());
}

/// The main menu's items but the share button: class and position.
std::vector<std::pair<std::string, CGPoint>> otherItems(VXLayer* menu) {
    // Items are kept in child order, so the two lists in the main-menu test are compared entry by
    // entry.
    std::vector<std::pair<std::string, CGPoint>> items;
    for (VXObject* child : *menu->children())
        if (!dynamic_cast<SocialButton*>(child)) {
            auto* node = static_cast<VXNode*>(child);
            items.emplace_back(typeid(*node).name(), node->position());
        }
    return items;
}

// Returns the first SocialButton among the menu's children, or nullptr when there is none.
SocialButton* shareIn(VXLayer* menu) {
    for (VXObject* child : *menu->children())
        if (auto* share = dynamic_cast<SocialButton*>(child)) return share;
    return nullptr;
}

TEST_F(SocialButtonTest, InTheMainMenuItSitsUnderLeaderBoardAndLeavesTheOtherItemsAlone) {
    MainScene* title = MainScene::node();
    scene->addChild(title);
    const CGPoint c = {160, 240};
    SocialButton* none = shareIn(title->menu());
    ASSERT_NE(none, nullptr);
    // With the centre at (160, 240), the share button sits 120 points below it, at (160, 120).
    EXPECT_EQ(none->position(), (CGPoint{c.x, c.y - 120}));
    EXPECT_EQ(none->children(), nullptr) << "no service by default: an empty layer";
    const auto withoutSharing = otherItems(title->menu());

    setUp({SocialServiceType::Twitter});
    // The menu is rebuilt after the services are set up, because the earlier button was made with
    // none.
    title->createMainMenu();
    SocialButton* twitter = shareIn(title->menu());
    ASSERT_NE(twitter, nullptr);
    ASSERT_NE(twitter->button(), nullptr);
    const auto withSharing = otherItems(title->menu());
    ASSERT_EQ(withSharing.size(), withoutSharing.size());
    for (size_t i = 0; i < withSharing.size(); ++i) {
        EXPECT_EQ(withSharing[i].first, withoutSharing[i].first) << i;
        EXPECT_EQ(withSharing[i].second, withoutSharing[i].second) << withSharing[i].first;
    }
    // The tap at the share button's place opens the sheet, with the share title at its top.
    tapGL({c.x, c.y - 120});
    EXPECT_EQ(shownTitle(), "Share this game");
}

}  // namespace
