// The base item: activation by block or by target and selector, the flags, the active area,
// and what clean-up leaves behind.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/menus/VXMenuItem.h"
#include "engine/base/VXAutoreleasePool.h"

namespace {

/// A target that counts the activations it receives and remembers the sender.
class Receiver : public VXObject {
    VX_CLASS(Receiver)

public:
    void pressed(VXObject* sender) {
        ++count;
        last = sender;
    }
    int count = 0;
    VXObject* last = nullptr;

protected:
    Receiver() = default;
};

TEST(MenuItemTest, ActivatesItsBlockWithItselfWhileEnabled) {
    int count = 0;
    VXMenuItem* seen = nullptr;
    VXMenuItem* item = VXMenuItem::itemWithBlock([&](VXMenuItem* sender) { ++count, seen = sender; });
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->anchorPoint(), (CGPoint{0.5, 0.5}));
    item->activate();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(seen, item);
    item->setIsEnabled(false);
    item->activate();
    EXPECT_EQ(count, 1);
    item->selected();
    EXPECT_TRUE(item->isSelected());
    item->unselected();
    EXPECT_FALSE(item->isSelected());
}

TEST(MenuItemTest, SendsTheSelectorToItsTargetWithoutRetainingIt) {
    Ref<Receiver> receiver = vxNew<Receiver>([](Receiver&) { return true; });
    VXMenuItem* item = VXMenuItem::itemWithTarget(receiver.get(), vx_selector(Receiver, pressed));
    EXPECT_EQ(receiver->retainCount(), 1u);
    EXPECT_EQ(item->target(), receiver.get());
    item->activate();
    EXPECT_EQ(receiver->count, 1);
    EXPECT_EQ(receiver->last, item);
    item->setBlock(nullptr);
    EXPECT_EQ(item->target(), nullptr);
    item->activate();
    EXPECT_EQ(receiver->count, 1);
}

TEST(MenuItemTest, ActivationAfterCleanupDoesNothing) {
    struct Case { bool releaseBlock, byTarget; int activations; };
    const Case cases[] = {
        {true, false, 0},
        {false, false, 1},  // the block was asked to survive
        {true, true, 0},
        {false, true, 0},  // a target is never kept past clean-up: it may be gone
    };
    for (const Case& c : cases) {
        Ref<Receiver> receiver = vxNew<Receiver>([](Receiver&) { return true; });
        int blockCount = 0;
        Ref<VXMenuItem> item = c.byTarget ? VXMenuItem::itemWithTarget(receiver.get(), vx_selector(Receiver, pressed))
                                          : VXMenuItem::itemWithBlock([&](VXMenuItem*) { ++blockCount; });
        item->setReleaseBlockAtCleanup(c.releaseBlock);
        Ref<VXNode> parent = VXNode::node();
        parent->addChild(item.get());
        parent->removeChild(item.get(), true);
        parent->addChild(item.get());
        receiver.reset();  // the target goes away with the screen that owned it
        item->activate();  // a target kept past clean-up would be used after its release here
        EXPECT_EQ(item->target(), nullptr);
        EXPECT_EQ(blockCount, c.activations) << c.releaseBlock << c.byTarget;
    }
}

TEST(MenuItemTest, TheActiveAreaFollowsTheContentSize) {
    VXMenuItem* item = VXMenuItem::itemWithBlock(nullptr);
    item->setContentSize({30, 20});
    EXPECT_EQ(item->activeArea(), CGRectMake(0, 0, 30, 20));
    item->setActiveArea(CGRectMake(-5, -5, 40, 30));
    EXPECT_EQ(item->activeArea(), CGRectMake(-5, -5, 40, 30));
    item->setContentSize({50, 60});
    EXPECT_EQ(item->activeArea(), CGRectMake(0, 0, 50, 60));
    EXPECT_EQ(item->rect(), CGRectZero);
}

}  // namespace
