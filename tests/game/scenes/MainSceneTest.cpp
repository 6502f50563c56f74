// The title scene's menus on every device: the given tablet places (the title, the bottom
// row's step), and menu buttons that take the share of the screen's width they take on a
// phone, with labels as large beside it, so a tablet's menu reads as a phone's does; and the
// bottom row's developer button, which opens the developer page.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>
#include <vector>

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/menus/VXMenuItemSprite.h"
#include "engine/base/VXArray.h"

// Glintor
#include "game/scenes/MainScene.h"
#include "game/ui/Button.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/DeviceParameters.h"

namespace {

class MainSceneLayoutTest : public LaunchedGameTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { launch(GetParam().c_str()); }
};

TEST_P(MainSceneLayoutTest, TheMenuSpansTheShareOfTheScreenItSpansOnAPhone) {
    // A phone's menu: a 180-point button, 18-point labels and rows 60 apart on a 320-point width.
    constexpr double kButtonShare = 180.0 / 320, kFontShare = 18.0 / 320, kRowShare = 60.0 / 320;
    const bool tablet = platform::MainScreen::idiom() == platform::DeviceIdiom::Tablet;
    const CGSize win = app->director()->winSize();
    MainScene* title = MainScene::node();
    ASSERT_NE(title, nullptr);
    scene->addChild(title);
    EXPECT_EQ(MainScene::rowStep(tablet), tablet ? 45 : 40);
    if (tablet) EXPECT_EQ(MainScene::titlePosition({win.width / 2, win.height / 2}, win.height, true, 0).y, win.height - 180);
    std::vector<Button*> buttons;
    for (VXObject* child : *title->menu()->children())
        if (auto* button = dynamic_cast<Button*>(child); button && !button->label()->string().empty())
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u) << "Start and LeaderBoard";
    for (Button* button : buttons) {
        SCOPED_TRACE(button->label()->string());
        const double width = button->item()->contentSize().width * button->item()->scaleX();
        EXPECT_NEAR(width / win.width, kButtonShare, 0.01);
        EXPECT_NEAR(button->label()->fontSize() / win.width, kFontShare, 0.001);
        EXPECT_EQ(button->label()->scaleX(), 1) << "these labels fit without shrinking";
    }
    EXPECT_NEAR((buttons[0]->position().y - buttons[1]->position().y) / win.width, kRowShare, 0.001);
    EXPECT_EQ(buttons[0]->position(), (CGPoint{win.width / 2, win.height / 2}));
}

INSTANTIATE_TEST_SUITE_P(, MainSceneLayoutTest, testing::ValuesIn(deviceProfileNames()), deviceTestName);

using MainSceneTest = ButtonTest;

TEST_F(MainSceneTest, TheDeveloperButtonOpensTheDeveloperPage) {
    MainScene* title = MainScene::node();
    ASSERT_NE(title, nullptr);
    scene->addChild(title);
    // The bottom row's second icon from the right.
    const double x = app->director()->winSize().width - 3 * MainScene::rowStep(false);
    Button* developer = nullptr;
    for (VXObject* child : *title->menu()->children())
        if (auto* button = dynamic_cast<Button*>(child); button && button->position().x == x) developer = button;
    ASSERT_NE(developer, nullptr);
    const CGRect box =
        CGRectApplyAffineTransform({CGPointZero, developer->item()->contentSize()}, developer->item()->nodeToWorldTransform());
    tapGL({CGRectGetMidX(box), CGRectGetMidY(box)});
    EXPECT_EQ(waitForOpenedAddress(), platform::ServiceSettings::shared().developerPageAddress());
}

}  // namespace
