// GoogleTest
#include <gtest/gtest.h>

// STD
#include <vector>

// Platform
#include "platform/TouchScript.h"
#include "platform/TouchTracker.h"

namespace {

using platform::Touch;
using platform::TouchPhase;

// One delivered callback, recorded with the touch's place as it was at delivery time.
struct Delivery {
    TouchPhase phase;
    // Kept as a pointer so tests can check whether successive reports hand out the same Touch
    // object.
    const Touch* touch;
    // Copied at delivery because the same Touch object is updated in place by later reports.
    CGPoint location;
    CGPoint previous;
    size_t allTouches;
};

class TouchTrackerTest : public ::testing::Test {
protected:
    // Every callback must carry exactly one touch; the tests below rely on this, so a cancel of
    // two contacts must arrive as two deliveries.
    platform::TouchTracker tracker{[this](TouchPhase phase, const platform::TouchSet& touches, const platform::TouchEvent& event) {
        ASSERT_EQ(touches.size(), 1u);
        // Snapshots the touch's current and previous location and the count of all touches down
        // when the event is sent.
        deliveries.push_back({phase, touches[0], touches[0]->locationInView(), touches[0]->previousLocationInView(),
                              event.allTouches->size()});
    }};
    std::vector<Delivery> deliveries;
};

TEST_F(TouchTrackerTest, OneTouchObjectPerContactForItsWholeLife) {
    tracker.report(7, TouchPhase::Began, {10, 20}, 1.0);
    tracker.report(7, TouchPhase::Moved, {12, 25}, 1.1);
    tracker.report(7, TouchPhase::Ended, {13, 26}, 1.2);
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].touch, deliveries[1].touch);
    EXPECT_EQ(deliveries[1].touch, deliveries[2].touch);
    // On Began the previous location equals the starting location itself.
    EXPECT_EQ(deliveries[0].previous, (CGPoint{10, 20}));
    EXPECT_EQ(deliveries[1].location, (CGPoint{12, 25}));
    // After a move, previous holds the Began point {10, 20}, and location holds the new point.
    EXPECT_EQ(deliveries[1].previous, (CGPoint{10, 20}));
    EXPECT_EQ(deliveries[2].phase, TouchPhase::Ended);
    EXPECT_EQ(tracker.activeCount(), 0u);
}

TEST_F(TouchTrackerTest, ATouchGivenToALaterContactStartsAfresh) {
    tracker.report(7, TouchPhase::Began, {10, 20}, 1.0);
    tracker.report(7, TouchPhase::Moved, {12, 25}, 1.1);
    tracker.report(7, TouchPhase::Ended, {13, 26}, 1.2);
    tracker.report(8, TouchPhase::Began, {40, 50}, 2.0);
    ASSERT_EQ(deliveries.size(), 4u);
    const Touch* touch = deliveries[3].touch;
    EXPECT_EQ(touch->phase(), TouchPhase::Began);
    EXPECT_EQ(touch->locationInView(), (CGPoint{40, 50}));
    // Previous is the new contact's own start point, not contact 7's last point {13, 26}.
    EXPECT_EQ(touch->previousLocationInView(), (CGPoint{40, 50}));
    EXPECT_EQ(touch->timestamp(), 2.0);
    // Only contact 8 is down, since contact 7 has ended.
    EXPECT_EQ(deliveries[3].allTouches, 1u);
    // Contact 7 has ended: its moves no longer reach the new touch.
    tracker.report(7, TouchPhase::Moved, {0, 0}, 2.1);
    // No delivery for the move of the ended contact, and the touch handed to contact 8 keeps its
    // place.
    EXPECT_EQ(deliveries.size(), 4u);
    EXPECT_EQ(touch->locationInView(), (CGPoint{40, 50}));
}

TEST_F(TouchTrackerTest, TwoContactsAreTwoTouchesAndEventsCarryAllDown) {
    tracker.report(1, TouchPhase::Began, {1, 1}, 0);
    tracker.report(2, TouchPhase::Began, {2, 2}, 0);
    EXPECT_NE(deliveries[0].touch, deliveries[1].touch);
    // The second Began event's allTouches counts both contacts that are down.
    EXPECT_EQ(deliveries[1].allTouches, 2u);
    // Ends every active contact, each as its own Cancelled delivery.
    tracker.cancelAll(1);
    EXPECT_EQ(deliveries.size(), 4u);
    EXPECT_EQ(deliveries[2].phase, TouchPhase::Cancelled);
    EXPECT_EQ(deliveries[3].phase, TouchPhase::Cancelled);
    EXPECT_EQ(tracker.activeCount(), 0u);
}

TEST_F(TouchTrackerTest, MovesAndEndsOfUnknownContactsAreIgnored) {
    // Contact 3 never began, so neither report reaches the callback.
    tracker.report(3, TouchPhase::Moved, {1, 1}, 0);
    tracker.report(3, TouchPhase::Ended, {1, 1}, 0);
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(TouchTrackerTest, ASecondDownOfAContactStillDownCancelsTheOldTouch) {
    tracker.report(5, TouchPhase::Began, {1, 1}, 0);
    // A second Began for contact 5 while it is down gives a Cancelled for the old touch first,
    // then a Began; only one contact stays active.
    tracker.report(5, TouchPhase::Began, {9, 9}, 1);
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[1].phase, TouchPhase::Cancelled);
    EXPECT_EQ(deliveries[2].phase, TouchPhase::Began);
    EXPECT_EQ(tracker.activeCount(), 1u);
}

TEST(TouchScriptTest, ParsesEventsAndSkipsCommentsAndBlankLines) {
    std::string error;
    // Each line is FRAME, then down, move or up, then X and Y; a line starting with '#' and an
    // empty line give no event.
    const auto events = platform::parseTouchScript("# tap the board\n\n10 down 160 300\n11 move 161.5 301\n12 up 161.5 301\n", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 3u);
    // The frame is read as an unsigned number.
    EXPECT_EQ((*events)[0].frame, 10u);
    EXPECT_EQ((*events)[0].phase, TouchPhase::Began);
    EXPECT_EQ((*events)[1].phase, TouchPhase::Moved);
    // Coordinates may have fractions.
    EXPECT_EQ((*events)[1].location, (CGPoint{161.5, 301}));
    EXPECT_EQ((*events)[2].phase, TouchPhase::Ended);
}

TEST(TouchScriptTest, MalformedLinesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"10 down 1", "line 1: expected 'FRAME down|move|up X Y'"},
        {"1 down 1 2\n2 press 1 2", "line 2: unknown event 'press'"},
        {"-1 down 1 2", "line 1: expected 'FRAME down|move|up X Y'"},
        {"1 down 1 2 3", "line 1: expected 'FRAME down|move|up X Y'"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        // Failure gives an empty result and fills error.
        EXPECT_FALSE(platform::parseTouchScript(text, error)) << text;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
