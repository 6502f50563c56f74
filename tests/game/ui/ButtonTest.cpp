// The labelled image button: built from a sprite frame and a text, tapped through its menu.

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/menus/VXMenuItemSprite.h"

// Glintor
#include "game/ui/Button.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

// Fixture whose placed() builds one labelled button on the scene and counts in taps every run of
// that button's block.
class LabelledButtonTest : public ButtonTest {
protected:
    Button* placed(CGPoint at) {
        Button* button = Button::node();
        button->setLabelOffset({0, 2});
        button->setFontSize(20);
        // The block only counts, so each test reads taps to see how often a tap reached it.
        button->onClickImage("button1.png", "New Game", [this](VXMenuItem*) { ++taps; });
        button->setPosition(at);
        scene->addChild(button);
        return button;
    }
    int taps = 0;
};

TEST_F(LabelledButtonTest, ShowsItsTextOverItsImage) {
    Button* button = placed({160, 240});
    ASSERT_NE(button->item(), nullptr);
    ASSERT_NE(button->label(), nullptr);
    EXPECT_EQ(button->label()->string(), "New Game");
    EXPECT_EQ(button->label()->color(), (_vxColor3B{200, 200, 200}));
    EXPECT_EQ(button->label()->position(), (CGPoint{0, 2}));
    EXPECT_EQ(button->label()->fontName(), "Helvetica");
    EXPECT_EQ(button->item()->selectedImage()->parent(), button->item());
    EXPECT_EQ(static_cast<VXSprite*>(button->item()->selectedImage())->color(), (_vxColor3B{150, 150, 150}));
    button->updateLabel("Main Menu");
    EXPECT_EQ(button->label()->string(), "Main Menu");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(LabelledButtonTest, RunsItsBlockOnceForATapOnItsImage) {
    Button* button = placed({160, 240});
    const CGSize size = button->item()->contentSize();
    // A width above 2 keeps the points half a point inside each edge on their own side of the
    // centre.
    ASSERT_GT(size.width, 2);
    const double halfWidth = size.width / 2, halfHeight = size.height / 2;
    struct Case { CGPoint at; int taps; };
    // Points half a point inside an edge tap once and points half a point outside tap never; for
    // an image 100 wide centred at x 160, x 209.5 counts and x 210.5 does not.
    const Case cases[] = {
        {{160, 240}, 1},
        {{160 + halfWidth - 0.5, 240}, 1},
        {{160 - halfWidth + 0.5, 240 + halfHeight - 0.5}, 1},
        {{160 + halfWidth + 0.5, 240}, 0},
        {{160, 240 - halfHeight - 0.5}, 0},
    };
    for (const Case& c : cases) {
        // Reset per case, so each expected count covers only its own tap.
        taps = 0;
        tapGL(c.at);
        EXPECT_EQ(taps, c.taps) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(LabelledButtonTest, DisablingDimsAndEnablingRestoresOnlyTheLabel) {
    Button* button = placed({160, 240});
    // Each step calls one of the button's enable or disable members, then taps the centre and
    // checks the state that follows.
    struct Step { void (Button::*change)(); bool enabled; int itemOpacity, labelOpacity, taps; };
    // Each call is repeated to show that a second identical call changes nothing; enabling brings
    // the label back to 255 and lets taps through while the image stays at 80.
    const Step steps[] = {
        {&Button::isDisable, false, 80, 80, 0},
        {&Button::isDisable, false, 80, 80, 0},
        {&Button::isEnable, true, 80, 255, 1},  // the image keeps its dimmed opacity
        {&Button::isEnable, true, 80, 255, 1},
    };
    for (const Step& step : steps) {
        (button->*step.change)();
        taps = 0;
        tapGL({160, 240});
        // The step's index, from its distance to the array start, labels any failure.
        const int line = int(&step - steps);
        EXPECT_EQ(button->enabled(), step.enabled) << line;
        EXPECT_EQ(button->item()->opacity(), step.itemOpacity) << line;
        EXPECT_EQ(button->label()->opacity(), step.labelOpacity) << line;
        EXPECT_EQ(taps, step.taps) << line;
    }
}

TEST_F(LabelledButtonTest, BuildingAgainReplacesTheFirstBuild) {
    Button* button = placed({160, 240});
    button->onClickImage("button2.png", "Again", [this](VXMenuItem*) { taps += 10; });
    // A second build leaves two children rather than adding more, and a tap runs only the new
    // block, giving 10 and not 11.
    EXPECT_EQ(button->childrenCount(), 2u);
    tapGL({160, 240});
    EXPECT_EQ(taps, 10);
}

}  // namespace
