// The social page button opens the page in the browser.

// Glintor
#include "game/ui/FacebookButton.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using FacebookButtonTest = ButtonTest;

TEST_F(FacebookButtonTest, OpensTheSocialPage) {
    FacebookButton* button = FacebookButton::node();
    button->setPosition({200, 300});
    scene->addChild(button);
    tapGL({200, 300});
    EXPECT_EQ(waitForOpenedAddress(), platform::ServiceSettings::shared().socialPageAddress());
}

}  // namespace
