// Label items (and their TTF and character-map forms): the zoom while pressed, the grey
// while disabled, and the size that follows the text.

// STD
#include <cstdint>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/menus/VXMenuItemAtlasFont.h"
#include "engine/menus/VXMenuItemFont.h"
#include "engine/menus/VXMenuItemLabel.h"
#include "engine/base/VXFileUtils.h"
#include "tests/engine/menus/MenuTestSupport.h"
#include "tests/support/Paths.h"

namespace {

// Builds label items in the running scene and counts their activations in one counter shared by
// every item the test makes.
class MenuItemLabelTest : public MenuFixture {
protected:
    // The font test sets the size to 20 and the name to Helvetica; without this, later tests in
    // the same process would start from those instead of the defaults.
    void TearDown() override {
        // Class-wide settings, which a test changes: put back for the next test in this process.
        VXMenuItemFont::setFontSize(defaultFontSize_);
        VXMenuItemFont::setFontName(defaultFontName_);
        MenuFixture::TearDown();
    }
    // Makes an item from a 20-point Helvetica TTF label whose block bumps activations. Adding it
    // to the scene lets its zoom actions run as frames advance.
    VXMenuItemLabel* itemInScene(const std::string& text) {
        VXMenuItemLabel* item = VXMenuItemLabel::itemWithLabel(VXLabelTTF::labelWithString(text, "Helvetica", 20),
                                                               [this](VXMenuItem*) { ++activations; });
        scene->addChild(item);
        return item;
    }
    int activations = 0;
    // Read when the fixture object is built, before the test body changes anything; TearDown
    // writes these back.
    const uint64_t defaultFontSize_ = VXMenuItemFont::fontSize();
    const std::string defaultFontName_ = VXMenuItemFont::fontName();
};

TEST_F(MenuItemLabelTest, ZoomsWhilePressedFromTheScaleBeforeTheFirstPress) {
    VXMenuItemLabel* item = itemInScene("Play");
    item->setScale(1.5f);
    item->selected();
    // After three frames the zoom is under way, so the scale lies strictly between 1.5 and 1.8,
    // and the action can be found under kVXZoomActionTag.
    frames(3);
    EXPECT_GT(item->scale(), 1.5f);
    EXPECT_LT(item->scale(), 1.5f * 1.2f);
    ASSERT_NE(item->getActionByTag(kVXZoomActionTag), nullptr);
    // The second press must not take the partly zoomed scale as a new base: ten frames later the
    // scale is exactly 1.8, not 1.8 × 1.2.
    item->selected();  // pressed again during the zoom
    frames(10);
    EXPECT_FLOAT_EQ(item->scale(), 1.5f * 1.2f);
    item->unselected();
    frames(10);
    EXPECT_FLOAT_EQ(item->scale(), 1.5f);
    item->selected();
    frames(3);
    // Activating mid-zoom stops the running action and puts the scale straight back to 1.5; the
    // block runs once.
    item->activate();
    EXPECT_EQ(item->scale(), 1.5f);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_EQ(activations, 1);
}

// Disabling sets the label to a fixed grey. While disabled, selected() does not select and
// activate() neither starts an action nor calls the block.
TEST_F(MenuItemLabelTest, DisabledIsGreyAndIgnoresPresses) {
    VXMenuItemLabel* item = itemInScene("Play");
    auto* label = static_cast<VXLabelTTF*>(item->label());
    label->setColor({10, 20, 30});
    item->setIsEnabled(false);
    EXPECT_EQ(label->color(), (_vxColor3B{126, 126, 126}));
    item->selected();
    item->activate();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_EQ(activations, 0);
    item->setIsEnabled(false);  // no change: the backup stays the label's own colour
    // Re-enabling restores the colour saved at the first disable, {10, 20, 30}, not the grey.
    item->setIsEnabled(true);
    EXPECT_EQ(label->color(), (_vxColor3B{10, 20, 30}));
}

// The item adds the label as its child, anchored at the origin, and copies its content size.
// setString and setLabel copy it again, and the active area takes the same size.
TEST_F(MenuItemLabelTest, TakesTheLabelsSizeAsItsHitArea) {
    VXMenuItemLabel* item = itemInScene("Go");
    VXNode* label = item->label();
    EXPECT_EQ(label->anchorPoint(), CGPointZero);
    EXPECT_EQ(label->parent(), item);
    EXPECT_EQ(item->contentSize(), label->contentSize());
    item->setString("A much longer text");
    EXPECT_EQ(item->contentSize(), label->contentSize());
    EXPECT_EQ(item->activeArea().size, label->contentSize());
    VXLabelTTF* other = VXLabelTTF::labelWithString("X", "Helvetica", 40);
    // Replacing the label detaches the old one from the item and resizes the item to the new
    // label.
    item->setLabel(other);
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(item->contentSize(), other->contentSize());
}

// 32 and "Marker Felt" are the class defaults while nothing has changed them. A new item copies
// the class values current when it is made.
TEST_F(MenuItemLabelTest, FontItemsUseTheClassDefaultsAndRemakeTheirLabel) {
    EXPECT_EQ(VXMenuItemFont::fontSize(), 32u);
    EXPECT_EQ(VXMenuItemFont::fontName(), "Marker Felt");
    VXMenuItemFont::setFontSize(20);
    VXMenuItemFont::setFontName("Helvetica");
    VXMenuItemFont* item = VXMenuItemFont::itemWithString("New game");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemFontSize(), 20u);
    EXPECT_EQ(item->itemFontName(), "Helvetica");
    const CGSize small = item->contentSize();
    VXNode* old = item->label();
    // A new font size builds a fresh label with the same text instead of resizing the old one. So
    // the pointer changes, the width grows, and the item still has exactly one child.
    item->setItemFontSize(40);
    EXPECT_NE(item->label(), old);
    EXPECT_EQ(static_cast<VXLabelTTF*>(item->label())->string(), "New game");
    EXPECT_GT(item->contentSize().width, small.width);
    EXPECT_EQ(item->childrenCount(), 1u);
}

// Glyphs 10 × 16 starting at '0' make "123" three glyphs wide, 30 × 16. A negative glyph width
// makes the factory return nullptr.
TEST_F(MenuItemLabelTest, AtlasFontItemsShowACharacterMap) {
    VXFileUtils::setResourceRoot(glintorResourceDir());
    VXMenuItemAtlasFont* item = VXMenuItemAtlasFont::itemWithString("123", "labelFont.png", 10, 16, '0');
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->contentSize(), (CGSize{30, 16}));
    EXPECT_EQ(VXMenuItemAtlasFont::itemWithString("1", "labelFont.png", -10, 16, '0'), nullptr);
}

}  // namespace
