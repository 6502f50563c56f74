// The other game's button: its slide in from the edge and the store page it opens.

// Glintor
#include "game/ui/BrayleButton.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using BrayleButtonTest = ButtonTest;

TEST_F(BrayleButtonTest, SlidesInAndOpensTheOtherGamesStorePage) {
    BrayleButton* button = BrayleButton::node();
    EXPECT_EQ(button->position(), (CGPoint{-25, 30}));
    scene->addChild(button);
    frames(3 * 60 + 5);
    EXPECT_EQ(button->position(), (CGPoint{30, 40}));
    tapGL({30, 40});
    const platform::ServiceSettings& settings = platform::ServiceSettings::shared();
    EXPECT_EQ(waitForOpenedAddress(), settings.storePageAddress(settings.otherGame().storeNumber));
}

}  // namespace
