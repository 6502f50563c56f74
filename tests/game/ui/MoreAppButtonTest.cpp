// The promotion button: the entry it draws, and the store page it opens.

// STD
#include <cstdlib>

// Vexel
#include "engine/menus/VXMenuItemSprite.h"

// Glintor
#include "game/ui/MoreAppButton.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using MoreAppButtonTest = ButtonTest;

TEST_F(MoreAppButtonTest, DrawsAnEntryOfTheTable) {
    struct Case { long random; size_t count, index; };
    const Case cases[] = {
        {0, 9, 0},
        {1L << 30, 9, 4},
        {0x7FFFFFFF, 9, 8},  // rounds to r = 1 in single precision: still the last entry
        {0x7FFFFFFF, 1, 0},
        {5, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MoreAppButton::entryIndex(c.random, c.count), c.index) << c.random;
}

TEST_F(MoreAppButtonTest, OpensTheStorePageOfTheDrawnEntry) {
    srandom(11);
    const long drawn = random();
    srandom(11);
    MoreAppButton* button = MoreAppButton::node();
    button->setPosition({100, 100});
    scene->addChild(button);
    const platform::ServiceSettings& settings = platform::ServiceSettings::shared();
    const platform::PromotedApp& app = settings.promotions()[MoreAppButton::entryIndex(drawn, 9)];
    tapGL({100, 100});
    EXPECT_EQ(waitForOpenedAddress(), settings.storePageAddress(app.storeNumber));
    EXPECT_TRUE(sounds.empty());
}

}  // namespace
