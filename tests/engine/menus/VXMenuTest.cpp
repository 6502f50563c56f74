// Menus on the real touch path: claiming, tracking, activation, and the layouts' arithmetic.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <vector>

// Vexel
#include "engine/base/VXException.h"
#include "engine/runtime/VXLayer.h"
#include "engine/runtime/VXTouchDispatcher.h"
#include "tests/engine/menus/MenuTestSupport.h"

namespace {

using platform::TouchPhase;

/// A standard handler at priority 0 (as the board is) that logs the touches it begins.
class Board : public VXLayer {
    VX_CLASS(Board)

public:
    // Appends one "board " per touch begun, so the log shows each touch that reached the board
    // instead of the menu.
    void vxTouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent*) override {
        for (size_t i = 0; i < touches.size(); ++i) *log += "board ";
    }
    std::string* log = nullptr;

protected:
    Board() = default;
};

// A at (110, 240) and B at (210, 240) in GL points, 40 × 40 each.
constexpr CGPoint kOnA{110, 240}, kOnB{210, 240}, kOff{10, 10};

// A touch-enabled board and, under a holder node, a menu of two 40 × 40 recording items at x −50
// and +50. The board and both items write into one log.
class MenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        board = vxCreate<Board>();
        board->log = &log;
        // The board registers as a standard handler. The menu's targeted handler at −128 comes
        // before it, so the board sees only touches the menu does not claim.
        board->setTouchEnabled(true);
        scene->addChild(board);
        // The holder lets tests hide or remove an ancestor of the menu.
        holder = VXNode::node();
        scene->addChild(holder);
        a = RecordingItem::item("A", &log);
        b = RecordingItem::item("B", &log);
        // With the menu at the window centre (160, 240), these offsets put A at x 110 and B at x
        // 210, matching kOnA and kOnB.
        a->setPosition({-50, 0});
        b->setPosition({50, 0});
        menu = VXMenu::menuWithItems({a, b});
        holder->addChild(menu);
    }

public:  // the script table's set-up steps reach these
    std::string log;
    Board* board = nullptr;
    VXNode* holder = nullptr;
    VXMenu* menu = nullptr;
    RecordingItem* a = nullptr;
    RecordingItem* b = nullptr;
};

// In the running scene the menu's handler is targeted, swallows touches and has priority −128.
// setHandlerPriority changes it where it stands, and removing the menu with cleanup unregisters
// it.
TEST_F(MenuTest, IsASwallowingTargetedHandlerAtMinus128WhileRunning) {
    VXTouchDispatcher* dispatcher = director->touchDispatcher();
    VXTouchHandler* handler = dispatcher->findHandler(menu);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->priority(), -128);
    auto* targeted = dynamic_cast<VXTargetedTouchHandler*>(handler);
    ASSERT_NE(targeted, nullptr);
    EXPECT_TRUE(targeted->swallowsTouches());
    menu->setHandlerPriority(-3);
    EXPECT_EQ(dispatcher->findHandler(menu)->priority(), -3);
    holder->removeChild(menu, true);
    EXPECT_EQ(dispatcher->findHandler(menu), nullptr);
}

// Each script is a list of finger changes and the exact log they must produce. The optional setUp
// runs on the fresh fixture before the steps.
TEST_F(MenuTest, TouchScripts) {
    struct Step { uint64_t contact; TouchPhase phase; CGPoint at; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string log;
        // A plain function pointer, so the captureless lambdas in the table convert to it.
        void (*setUp)(MenuTest&) = nullptr;
    };
    // Sliding selects and unselects items as the finger crosses them, and only the item under the
    // finger at Ended activates. A second finger is not claimed while the first is tracked, so it
    // reaches the board.
    const Case cases[] = {
        {"unclaimed touch passes on", {{1, TouchPhase::Began, kOff}, {1, TouchPhase::Ended, kOff}}, "board "},
        {"tap on A", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Ended, kOnA}}, "+A -A !A "},
        {"slide A to B activates B",
         {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Moved, kOnB}, {1, TouchPhase::Ended, kOnB}},
         "+A -A +B -B !B "},
        {"lift off every item activates nothing",
         {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Moved, kOff}, {1, TouchPhase::Ended, kOff}}, "+A -A "},
        {"moving within A changes nothing",
         {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Moved, {kOnA.x + 15, kOnA.y - 15}}, {1, TouchPhase::Ended, kOnA}},
         "+A -A !A "},
        {"cancel unselects", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Cancelled, kOnA}}, "+A -A "},
        {"a second finger is refused",
         {{1, TouchPhase::Began, kOnA}, {2, TouchPhase::Began, kOnB}, {2, TouchPhase::Ended, kOnB},
          {1, TouchPhase::Ended, kOnA}},
         "+A board -A !A "},
        {"hidden ancestor is not hit", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Ended, kOnA}}, "board ",
         [](MenuTest& t) { t.holder->setVisible(false); }},
        {"disabled menu claims nothing", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Ended, kOnA}}, "board ",
         [](MenuTest& t) { t.menu->setEnabled(false); }},
        {"hidden item is not hit", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Ended, kOnA}}, "board ",
         [](MenuTest& t) { t.a->setVisible(false); }},
        {"disabled item is not hit", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Ended, kOnA}}, "board ",
         [](MenuTest& t) { t.a->setIsEnabled(false); }},
        {"slide onto a disabled item selects nothing",
         {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Moved, kOnB}, {1, TouchPhase::Ended, kOnB}}, "+A -A ",
         [](MenuTest& t) { t.b->setIsEnabled(false); }},
        {"where items overlap the earlier child is hit", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Ended, kOnA}},
         "+A -A !A ", [](MenuTest& t) { t.b->setPosition(t.a->position()); }},
        {"children that are not items are skipped", {{1, TouchPhase::Began, kOnA}, {1, TouchPhase::Ended, kOnA}},
         "+A -A !A ",
         [](MenuTest& t) {
             VXNode* plain = VXNode::node();
             plain->setContentSize({320, 480});
             t.menu->addChild(plain, -1);
         }},
    };
    // Every script after the first rebuilds the fixture, so changes such as a hidden holder or a
    // disabled item do not reach the next script.
    for (const Case& c : cases) {
        // Each script on a fresh director, scene and menu.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        if (c.setUp) c.setUp(*this);
        // Cleared after setUp, so only the entries made by the touches are compared.
        log.clear();
        for (const Step& step : c.steps) touch(step.contact, step.phase, step.at);
        EXPECT_EQ(log, c.log) << c.name;
        // Every script must leave the menu waiting, however its touch ended.
        EXPECT_EQ(menu->state(), kVXMenuStateWaiting) << c.name;
    }
}

// Removing the menu mid-touch unselects A and resets the state, so the later Ended neither
// activates nor logs.
TEST_F(MenuTest, LeavingTheSceneWhileTrackingUnselects) {
    touch(1, TouchPhase::Began, kOnA);
    EXPECT_EQ(menu->state(), kVXMenuStateTrackingTouch);
    holder->removeChild(menu, true);
    EXPECT_EQ(log, "+A -A ");
    EXPECT_EQ(menu->state(), kVXMenuStateWaiting);
    EXPECT_EQ(menu->selectedItem(), nullptr);
    touch(1, TouchPhase::Ended, kOnA);
    EXPECT_EQ(log, "+A -A ");
}

// Removing the tracked item clears the menu's selection at once, with no unselect logged. After
// the frame drains the pool, the Ended touch must reach no item, so the log stays "+A ".
TEST_F(MenuTest, AnItemRemovedWhileTrackedIsForgottenAndNotActivated) {
    touch(1, TouchPhase::Began, kOnA);
    menu->removeChild(a);
    EXPECT_EQ(menu->selectedItem(), nullptr);
    frame();  // the item's last reference goes with the pool
    touch(1, TouchPhase::Ended, kOnA);
    EXPECT_EQ(log, "+A ");
    EXPECT_EQ(menu->state(), kVXMenuStateWaiting);
}

// The block removes the menu while the tap's Ended is still being handled. The tap must finish and
// leave the holder empty.
TEST_F(MenuTest, AnActivationMayRemoveTheMenu) {
    a->setBlock([this](VXMenuItem*) { holder->removeAllChildren(); });
    tapGL(kOnA);
    EXPECT_EQ(holder->childrenCount(), 0u);
}

// A menu is window-sized (320 × 480), centred, and placed without regard to its anchor point. Its
// items get z orders 0 and 1 in the order given, opacity cascades, and an empty list gives no
// children.
TEST_F(MenuTest, IsWindowSizedAtTheCentreWithItsItemsInOrder) {
    EXPECT_EQ(menu->position(), (CGPoint{160, 240}));
    EXPECT_EQ(menu->contentSize(), (CGSize{320, 480}));
    EXPECT_TRUE(menu->ignoreAnchorPointForPosition());
    EXPECT_EQ(a->zOrder(), 0);
    EXPECT_EQ(b->zOrder(), 1);
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    EXPECT_EQ(VXMenu::menuWithItems({})->childrenCount(), 0u);
}

// Menus built here are kept out of the scene; positions are read back in children order.
class MenuLayoutTest : public MenuFixture {
protected:
    /// A menu of plain items of the given sizes and scales.
    VXMenu* menuOf(std::vector<CGSize> sizes, std::vector<float> scales = {}) {
        VXMenu* menu = VXMenu::menuWithItems({});
        for (size_t i = 0; i < sizes.size(); ++i) {
            VXMenuItem* item = VXMenuItem::itemWithBlock(nullptr);
            item->setContentSize(sizes[i]);
            if (i < scales.size()) item->setScale(scales[i]);
            // Using the index as the z order keeps children in the order added unless a test
            // reorders them.
            menu->addChild(item, int64_t(i));
        }
        return menu;
    }
    static std::vector<CGPoint> positions(VXMenu* menu) {
        std::vector<CGPoint> out;
        for (VXObject* child : *menu->children()) out.push_back(static_cast<VXNode*>(child)->position());
        return out;
    }
};

// A vertical stack is the scaled heights plus padding between items, 5 by default, and centres run
// down from half that height. 8 × 10 and 8 × 30 at scales 1 and 2, padding 4: 10 + 4 + 60 = 74, so
// y 37 − 5 = 32, then 32 − 5 − 4 − 30 = −7. Horizontal mirrors this.
TEST_F(MenuLayoutTest, Arithmetic) {
    using P = std::vector<CGPoint>;
    struct Case {
        const char* name;
        std::vector<CGSize> sizes;
        std::vector<float> scales;
        void (*layout)(VXMenu*);
        P expected;
    };
    // Column x positions split 320 into count + 1 parts about the centre, so three items sit at
    // −80, 0, 80. Height is −5 plus each full row's whole-point height + 5; half of it, truncated,
    // is the start. 45 gives 22, so rows centre at 22 − 10 = 12 and 22 − 25 − 10 = −13.
    const Case cases[] = {
        {"vertical", {{40, 40}, {40, 40}, {40, 40}}, {}, [](VXMenu* m) { m->alignItemsVertically(); },
         P{{0, 45}, {0, 0}, {0, -45}}},
        {"vertical, scaled, padding 4", {{8, 10}, {8, 30}}, {1, 2},
         [](VXMenu* m) { m->alignItemsVerticallyWithPadding(4); }, P{{0, 32}, {0, -7}}},
        {"horizontal", {{40, 40}, {40, 40}, {40, 40}}, {}, [](VXMenu* m) { m->alignItemsHorizontally(); },
         P{{-45, 0}, {0, 0}, {45, 0}}},
        {"horizontal, scaled, padding 4", {{10, 8}, {30, 8}}, {1, 2},
         [](VXMenu* m) { m->alignItemsHorizontallyWithPadding(4); }, P{{-32, 0}, {7, 0}}},
        {"columns 3 then 2", std::vector<CGSize>(5, {30, 20}), {},
         [](VXMenu* m) { m->alignItemsInColumns({3, 2}); },
         P{{-80, 12}, {0, 12}, {80, 12}, {320.0 / 3 - 160, -13}, {2 * 320.0 / 3 - 160, -13}}},
        {"columns, truncated row heights", {{30, 20.7}, {30, 10.2}}, {},
         [](VXMenu* m) { m->alignItemsInColumns({1, 1}); },
         // height -5 + 25 + 15 = 35, y 17; rows of 20 and 10 whole points.
         P{{0, 17 - 10.35}, {0, 17 - 25 - 5.1}}},
        {"rows 2 and 2", std::vector<CGSize>(4, {30, 20}), {}, [](VXMenu* m) { m->alignItemsInRows({2, 2}); },
         P{{-20, 22.5}, {-20, -7.5}, {15, 22.5}, {15, -7.5}}},
        {"rows, last column short", std::vector<CGSize>(3, {30, 20}), {},
         [](VXMenu* m) { m->alignItemsInRows({2, 2}); }, P{{0, 22.5}, {0, -7.5}, {35, 10}}},
        {"columns, last row short", std::vector<CGSize>(3, {30, 20}), {},
         [](VXMenu* m) { m->alignItemsInColumns({2, 2}); },
         // Only the full row counts in the height (20): y 10; the short row starts afresh.
         P{{320.0 / 3 - 160, 0}, {2 * 320.0 / 3 - 160, 0}, {320.0 / 3 - 160, -25}}},
        {"extra counts are ignored", std::vector<CGSize>(2, {30, 20}), {},
         [](VXMenu* m) { m->alignItemsInColumns({2, 7, 9}); }, P{{320.0 / 3 - 160, 0}, {2 * 320.0 / 3 - 160, 0}}},
    };
    // Every case lays out a new menu built from its own sizes and scales.
    for (const Case& c : cases) {
        VXMenu* menu = menuOf(c.sizes, c.scales);
        c.layout(menu);
        const P got = positions(menu);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-4) << c.name << " item " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-4) << c.name << " item " << i;
        }
    }
}

// Layout walks children in sorted order. Moved to z 5, the first item is laid out last, at the
// bottom: −22.5 for two 40-point items with padding 5.
TEST_F(MenuLayoutTest, FollowsTheChildrenOrderNotTheOrderOfAddition) {
    VXMenu* menu = menuOf({{40, 40}, {40, 40}});
    auto* first = static_cast<VXNode*>(menu->children()->objectAtIndex(0));
    menu->reorderChild(first, 5);
    menu->alignItemsVertically();
    EXPECT_EQ(first->position(), (CGPoint{0, -22.5}));
}

// Fewer counts than items throws VXException before any item moves, so all positions stay at the
// origin. The unary + turns each captureless lambda into a function pointer, giving both one type
// for the list.
TEST_F(MenuLayoutTest, TooFewCountsAreRefusedBeforeAnyItemMoves) {
    for (auto layout : {+[](VXMenu* m) { m->alignItemsInColumns({3}); }, +[](VXMenu* m) { m->alignItemsInRows({2, 1}); }}) {
        VXMenu* menu = menuOf(std::vector<CGSize>(5, {30, 20}));
        EXPECT_THROW(layout(menu), VXException);
        for (const CGPoint& p : positions(menu)) EXPECT_EQ(p, CGPointZero);
    }
}

// Every layout of an empty menu with empty counts returns without throwing or adding children.
TEST_F(MenuLayoutTest, AnEmptyMenuStaysEmpty) {
    VXMenu* menu = menuOf({});
    menu->alignItemsVertically();
    menu->alignItemsHorizontally();
    menu->alignItemsInColumns({});
    menu->alignItemsInRows({});
    EXPECT_EQ(menu->childrenCount(), 0u);
}

}  // namespace
