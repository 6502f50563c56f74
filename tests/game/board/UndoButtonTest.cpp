// The undo button's places, slides and tap radius on the real launch (phone, 320 × 480).

// Glintor
#include "game/board/UndoButton.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

// Counts the delegate calls the button makes.
class Clicks : public UndoButtonDelegate {
public:
    void onClickUndoButton() override { ++count; }
    int count = 0;
};

TEST_F(LaunchedGameTest, UndoButtonSlidesInWhenUndoableAndOutWhenNot) {
    UndoButton* button = UndoButton::node();
    scene->addChild(button);
    // The start point lies right of the 320-wide screen, so an unusable button waits off screen.
    EXPECT_EQ(button->startPoint(), (CGPoint{360, 410}));
    EXPECT_EQ(button->endPoint(), (CGPoint{290, 395}));
    EXPECT_EQ(button->touchDistance(), 25);
    EXPECT_EQ(button->position(), button->startPoint());
    EXPECT_FALSE(button->isDark());
    // After 35 frames the slide has ended on the end point.
    button->canUndo(true);
    frames(35);
    EXPECT_EQ(button->position(), button->endPoint());
    button->canUndo(true);  // no change: no new slide
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
    button->canUndo(false);
    frames(35);
    EXPECT_EQ(button->position(), button->startPoint());
}

TEST_F(LaunchedGameTest, UndoButtonCallsItsDelegateOnlyWhenEnabledUndoableAndTappedWithinItsRadius) {
    UndoButton* button = UndoButton::node();
    Clicks clicks;
    button->setDelegate(&clicks);
    scene->addChild(button);
    button->canUndo(true);
    frames(35);
    const CGPoint at = button->endPoint();
    struct Case { bool enable, undoable; CGPoint point; int clicks; };
    // The radius is 25: a tap 24 points away counts, and one 30 points away does not.
    const Case cases[] = {
        {false, true, at, 0},                           // touches off until the board enables it
        {true, true, at, 1},
        {true, true, {at.x + 24, at.y}, 1},
        {true, true, {at.x + 30, at.y}, 0},              // 30 points away on a phone
        {true, false, at, 0},
    };
    for (const Case& c : cases) {
        button->setIsEnable(c.enable);
        button->canUndo(c.undoable);
        // canUndo may start a slide, so the button is stopped and pinned at the end point before
        // each tap.
        button->stopAllActions();
        button->setPosition(at);
        clicks.count = 0;
        tapGL(c.point);
        EXPECT_EQ(clicks.count, c.clicks) << c.enable << c.undoable << " " << c.point.x;
    }
}

}  // namespace
