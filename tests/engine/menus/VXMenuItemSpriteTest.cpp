// Sprite and image items: which image shows in which state, and the size they take.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/menus/VXMenuItemImage.h"
#include "engine/menus/VXMenuItemSprite.h"
#include "engine/base/VXFileUtils.h"
#include "tests/engine/menus/MenuTestSupport.h"
#include "tests/support/Paths.h"

namespace {

using MenuItemSpriteTest = MenuFixture;

// An empty RGBA node with the given content size, used for every image; the tests read only its
// visibility, anchor point and size.
VXNode* image(CGSize size) {
    VXNode* node = VXNodeRGBA::node();
    node->setContentSize(size);
    return node;
}

// Each row gives which images exist and the state reached, then which images must be visible. With
// the selected or disabled image missing, the normal one keeps showing.
TEST_F(MenuItemSpriteTest, ShowsTheImageOfItsState) {
    enum class State { Normal, Pressed, Disabled, PressedThenReleased };
    struct Case { bool hasSelected, hasDisabled; State state; bool normal, selected, disabled; };
    const Case cases[] = {
        {true, true, State::Normal, true, false, false},
        {true, true, State::Pressed, false, true, false},
        {true, true, State::PressedThenReleased, true, false, false},
        {true, true, State::Disabled, false, false, true},
        {false, false, State::Pressed, true, false, false},   // no selected image: the normal one stays
        {false, false, State::Disabled, true, false, false},  // no disabled image: the normal one stays
        {true, false, State::Disabled, true, false, false},
    };
    // Every case builds a new item from its own nodes, so no visibility carries over between rows.
    for (const Case& c : cases) {
        VXMenuItemSprite* item = VXMenuItemSprite::itemWithNormalSprite(
            image({40, 30}), c.hasSelected ? image({40, 30}) : nullptr, c.hasDisabled ? image({40, 30}) : nullptr,
            VXMenuItemBlock());
        // Pressed and PressedThenReleased both call selected(); only the latter then calls
        // unselected(), which must bring the normal image back.
        if (c.state == State::Pressed || c.state == State::PressedThenReleased) item->selected();
        if (c.state == State::PressedThenReleased) item->unselected();
        if (c.state == State::Disabled) item->setIsEnabled(false);
        // The row's index in the table, printed with any failed expectation.
        const int line = int(&c - cases);
        EXPECT_EQ(item->normalImage()->visible(), c.normal) << line;
        // Only images the row supplied are checked.
        if (c.hasSelected) {
            EXPECT_EQ(item->selectedImage()->visible(), c.selected) << line;
        }
        if (c.hasDisabled) {
            EXPECT_EQ(item->disabledImage()->visible(), c.disabled) << line;
        }
        // Re-enabling must show the normal image again in every disabled row, including the one
        // with no disabled image.
        if (c.state == State::Disabled) {
            item->setIsEnabled(true);
            EXPECT_TRUE(item->normalImage()->visible()) << line;
        }
    }
}

// The hit area is the normal image's size. A tap 25 points right of the centre misses the 40-wide
// item (half-width 20), then hits once the normal image is 60 wide (half-width 30).
TEST_F(MenuItemSpriteTest, IsHitOverItsNormalImageWhateverItsSize) {
    std::string log;
    VXMenuItemSprite* item = VXMenuItemSprite::itemWithNormalSprite(image({40, 30}), image({40, 30}),
                                                                    [&](VXMenuItem*) { log += "!"; });
    EXPECT_EQ(item->contentSize(), (CGSize{40, 30}));
    EXPECT_EQ(item->normalImage()->anchorPoint(), CGPointZero);
    VXMenu* menu = VXMenu::menuWithItems({item});
    scene->addChild(menu);
    // The item sits at the window's centre (160, 240), 40 × 30.
    tapGL({185, 240});
    EXPECT_EQ(log, "");
    VXNode* old = item->normalImage();
    // A new normal image detaches the old node and resizes the item to the new image, 60 × 30.
    item->setNormalImage(image({60, 30}));
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(item->contentSize(), (CGSize{60, 30}));
    tapGL({185, 240});
    EXPECT_EQ(log, "!");
}

// An empty name leaves the selected image null while the normal and disabled files load. The item
// takes the normal image's size.
TEST_F(MenuItemSpriteTest, ImageItemsLoadTheirFilesAndLeaveOutTheMissingOnes) {
    VXFileUtils::setResourceRoot(glintorResourceDir());
    VXMenuItemImage* item = VXMenuItemImage::itemWithNormalImage("more.png", "", "option.png");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->normalImage(), nullptr);
    EXPECT_EQ(item->selectedImage(), nullptr);
    EXPECT_NE(item->disabledImage(), nullptr);
    EXPECT_EQ(item->contentSize(), item->normalImage()->contentSize());
    EXPECT_GT(item->contentSize().width, 0);
    VXSprite* sprite = VXSprite::spriteWithFile("option.png");
    // The selected slot can be filled later from a sprite frame, here option.png's display frame.
    item->setSelectedSpriteFrame(sprite->displayFrame());
    EXPECT_NE(item->selectedImage(), nullptr);
}

}  // namespace
