// Toggles: cycling through their sub-items, and the cases no caller should rely on.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/menus/VXMenuItemToggle.h"

namespace {

/// Plain items of the given sizes.
VXArray* itemsOfSizes(std::initializer_list<CGSize> sizes) {
    // Each item has no block and is sized in turn; the last added object is cast back to a node to
    // set its size.
    VXArray* array = VXArray::array();
    for (CGSize size : sizes) {
        array->addObject(VXMenuItem::itemWithBlock(nullptr));
        static_cast<VXNode*>(array->lastObject())->setContentSize(size);
    }
    return array;
}

// Casts the element at index to a menu item, with no bounds check here.
VXMenuItem* itemAt(VXArray* items, uint64_t index) { return static_cast<VXMenuItem*>(items->objectAtIndex(index)); }

// Only the current sub-item is the toggle's child. Each activation advances the index, swaps that
// child, takes the new item's size and then calls the block, which already sees the new index.
TEST(MenuItemToggleTest, CyclesThroughItsSubItemsAndReportsTheNewIndex) {
    std::vector<uint64_t> seen;
    VXArray* items = itemsOfSizes({{30, 20}, {50, 40}, {10, 10}});
    VXMenuItem* on = itemAt(items, 0);
    VXMenuItem* off = itemAt(items, 1);
    VXMenuItemToggle* toggle = VXMenuItemToggle::itemWithItems(items, [&](VXMenuItem* sender) {
        seen.push_back(static_cast<VXMenuItemToggle*>(sender)->selectedIndex());
    });
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_EQ(toggle->currentItem(), on);
    EXPECT_EQ(toggle->contentSize(), (CGSize{30, 20}));
    // The first item is centred in the toggle's 30 × 20 box, at half its own size, (15, 10).
    EXPECT_EQ(on->position(), (CGPoint{15, 10}));
    toggle->activate();
    EXPECT_EQ(toggle->selectedItem(), off);
    EXPECT_EQ(on->parent(), nullptr);
    EXPECT_EQ(off->parent(), toggle);
    EXPECT_EQ(toggle->contentSize(), (CGSize{50, 40}));
    toggle->activate();
    toggle->activate();
    // Three activations over three items record 1, 2, then 0 after wrapping past the end.
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 0}));
    EXPECT_EQ(toggle->childrenCount(), 1u);
}

// selected() and unselected() reach only the current sub-item, while setIsEnabled reaches all of
// them. A disabled toggle does not advance on activate.
TEST(MenuItemToggleTest, ForwardsSelectionAndEnabling) {
    VXArray* items = itemsOfSizes({{30, 20}, {30, 20}});
    VXMenuItem* a = itemAt(items, 0);
    VXMenuItem* b = itemAt(items, 1);
    VXMenuItemToggle* toggle = VXMenuItemToggle::itemWithItems(items);
    toggle->selected();
    EXPECT_TRUE(a->isSelected());
    toggle->unselected();
    EXPECT_FALSE(a->isSelected());
    toggle->setIsEnabled(false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->selectedIndex(), 0u);
}

// With no sub-items there is no selected item and selection or index changes do nothing, yet
// activate still calls the block once.
TEST(MenuItemToggleTest, NoSubItemsOrAnIndexBeyondThemChangesNothing) {
    int activations = 0;
    VXMenuItemToggle* empty = VXMenuItemToggle::itemWithItems(nullptr, [&](VXMenuItem*) { ++activations; });
    EXPECT_EQ(empty->selectedItem(), nullptr);
    empty->selected();
    empty->activate();
    empty->setSelectedIndex(0);
    EXPECT_EQ(empty->currentItem(), nullptr);
    EXPECT_EQ(activations, 1);

    VXArray* items = itemsOfSizes({{30, 20}, {5, 5}});
    VXMenuItem* a = itemAt(items, 0);
    VXMenuItemToggle* toggle = VXMenuItemToggle::itemWithItems(items);
    // Index 2 is past the two items, so the index stays 0 and the current item stays the first.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_EQ(toggle->currentItem(), a);
}

// The target's selector receives the toggle itself as sender; one activation moves the index from
// 0 to 1.
TEST(MenuItemToggleTest, ATargetGetsTheToggle) {
    struct Receiver : VXObject {
        VX_CLASS(Receiver)
    public:
        void changed(VXObject* sender) { last = sender; }
        VXObject* last = nullptr;
    };
    Ref<Receiver> receiver = vxNew<Receiver>([](Receiver&) { return true; });
    VXMenuItemToggle* toggle = VXMenuItemToggle::itemWithTarget(receiver.get(), vx_selector(Receiver, changed),
                                                                {VXMenuItem::itemWithBlock(nullptr), VXMenuItem::itemWithBlock(nullptr)});
    toggle->activate();
    EXPECT_EQ(receiver->last, toggle);
    EXPECT_EQ(toggle->selectedIndex(), 1u);
}

}  // namespace
