// The option planet: its flight, and the taps it answers in each state.

// Glintor
#include "game/ui/OptionButton.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

// Counts the clicks the button reports to its delegate. Each case makes a new one, so counts never
// carry over from one case to the next.
class Clicks : public OptionButtonDelegate {
public:
    void onClickOptionButton() override { ++count; }
    int count = 0;
};

using OptionButtonTest = ButtonTest;

// Each case makes a new button, raises it, runs frames to reach its state, then taps once at
// distance points to the right of wherever the button sits. The 24.9 and 25 cases put the edge
// between them: a tap 25 away is not a click.
TEST_F(OptionButtonTest, AnswersTapsWithinItsRadiusOnlyWhileResting) {
    enum class State { Flying, Rested, Down };
    struct Case { State state; double distance; int clicks; };
    const Case cases[] = {
        {State::Flying, 0, 0},    // taps during the 5 s flight do nothing
        {State::Rested, 0, 1},
        {State::Rested, 24.9, 1},
        {State::Rested, 25, 0},   // the edge is outside
        {State::Rested, 40, 0},
        {State::Down, 0, 0},
    };
    for (const Case& c : cases) {
        OptionButton* button = OptionButton::node();
        Clicks clicks;
        button->setDelegate(&clicks);
        scene->addChild(button);
        button->raise();
        // 60 frames leaves the button partway through its flight. 5 * 60 + 5 frames runs past the
        // end of the 5 s flight, so the Rested and Down cases begin from a button resting at its
        // end point.
        frames(c.state == State::Flying ? 60 : 5 * 60 + 5);
        // Down is a rested button sent back with down(); from then on it is no longer enabled and
        // answers no tap.
        if (c.state == State::Down) button->down();
        EXPECT_EQ(button->isEnable(), c.state == State::Rested);
        if (c.state == State::Rested) {
            EXPECT_EQ(button->position(), button->endPoint());
        }
        const CGPoint at = button->position();
        tapGL({at.x + c.distance, at.y});
        EXPECT_EQ(clicks.count, c.clicks) << int(c.state) << " at " << c.distance;
        // Taken out of the scene within the loop body, before clicks, the delegate it points at,
        // goes out of scope.
        scene->removeChild(button, true);
    }
}

TEST_F(OptionButtonTest, PlacesByDevice) {
    struct Case { const char* device; int32_t distance; CGPoint start, end; };
    const Case cases[] = {
        {"phone", 25, {460, 240}, {33, 395}},
        {"tablet", 40, {884, 512}, {64, 882}},
    };
    for (const Case& c : cases) {
        // Each device gets a launch of its own, so the sizes and points checked come from that
        // device.
        shutDown();
        launch(c.device);
        OptionButton* button = OptionButton::node();
        scene->addChild(button);  // so the scene's clean-up stops its glow
        EXPECT_EQ(button->touchDistance(), c.distance) << c.device;
        EXPECT_EQ(button->startPoint(), c.start) << c.device;
        EXPECT_EQ(button->endPoint(), c.end) << c.device;
        // A new button rests at its start point and stays disabled until raise() and its flight
        // have run.
        EXPECT_EQ(button->position(), c.start) << c.device;
        EXPECT_FALSE(button->isEnable());
        EXPECT_EQ(button->childrenCount(), 2u);
    }
}

}  // namespace
