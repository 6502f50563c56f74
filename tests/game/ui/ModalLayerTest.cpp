// The modal layer shows platform screens over whatever scene runs: buttons are pressed
// by label or by a finger through the GL view, each completion runs once, and while a
// screen is shown no touch reaches the scene.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>
#include <vector>

// Platform
#include "platform/TouchTracker.h"

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXLayerColor.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/ui/ModalLayer.h"
#include "tests/support/DirectorViewTest.h"

namespace {

/// A layer under the modal one that counts the touches it is given.
class CountingLayer : public VXLayer {
    VX_CLASS(CountingLayer)

public:
    // One-by-one touches, enabled, so every touch the scene lets through arrives at vxTouchBegan.
    bool init() override {
        if (!VXLayer::init()) return false;
        setTouchMode(kVXTouchesOneByOne);
        setTouchEnabled(true);
        return true;
    }
    // Returning true claims the touch; touches is what the tests compare with zero.
    bool vxTouchBegan(platform::Touch*, const platform::TouchEvent*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// Fixture running a scene of a white layer under a CountingLayer, with the shared modal layer
// presenting over it.
class ModalLayerTest : public DirectorViewTest {
protected:
    void SetUp() override {
        DirectorViewTest::SetUp();
        scene = VXScene::node();
        // The white layer makes a corner pixel read red 255 whenever nothing covers it.
        scene->addChild(VXLayerColor::layerWithColor({255, 255, 255, 255}));
        under = vxCreate<CountingLayer>();
        scene->addChild(under);
        director->runWithScene(scene);
        modal = ModalLayer::sharedModalLayer();
    }

    /// The finger at a GL point of the 320 × 480 view, through the GL view as any touch.
    void touch(platform::TouchPhase phase, CGPoint point) { finger.report(1, phase, {point.x, 480 - point.y}, now); }
    void tapGL(CGPoint point) {
        touch(platform::TouchPhase::Began, point);
        touch(platform::TouchPhase::Ended, point);
    }
    /// The centre of the shown screen's button i, in GL points.
    CGPoint buttonCentre(size_t i) const {
        // The button art's bounding box midpoint, so a tap there lands inside the button.
        const CGRect box = modal->buttons().at(i)->boundingBox();
        return {CGRectGetMidX(box), CGRectGetMidY(box)};
    }

    /// An alert whose buttons count their presses in pressed.
    platform::ModalScreen alert(const std::vector<std::string>& labels) {
        // Each button's completion appends its own label to pressed, so pressed records which
        // completions ran and how many times.
        platform::ModalScreen screen{.title = "Glintor", .message = "Please login Gamecenter first"};
        for (const std::string& label : labels)
            screen.buttons.push_back({.label = label, .completion = [this, label] { pressed.push_back(label); }});
        return screen;
    }

    VXScene* scene = nullptr;
    CountingLayer* under = nullptr;
    ModalLayer* modal = nullptr;
    std::vector<std::string> pressed;
    // Touches go through the real GL view; touch() flips y against the 480-point height, so GL
    // (10, 10) reaches the view as (10, 470).
    platform::TouchTracker finger{
        [this](platform::TouchPhase phase, const platform::TouchSet& touches, const platform::TouchEvent& event) {
            view->handleTouches(phase, touches, event);
        }};
};

TEST_F(ModalLayerTest, AButtonPressedByLabelClosesTheScreenAndRunsItsCompletionOnce) {
    modal->present(alert({"OK", "Cancel"}));
    ASSERT_TRUE(modal->isShowing());
    // While a screen shows, the modal layer is the director's notification node.
    EXPECT_EQ(director->notificationNode(), modal);

    // An unknown label presses nothing and leaves the screen shown.
    EXPECT_FALSE(modal->pressButton("Later"));
    EXPECT_TRUE(modal->pressButton("Cancel"));
    EXPECT_FALSE(modal->isShowing());
    // Once dismissed, pressing any label fails and no completion runs again.
    EXPECT_FALSE(modal->pressButton("Cancel")) << "the screen is gone";
    EXPECT_FALSE(modal->pressButton("OK"));
    EXPECT_EQ(pressed, std::vector<std::string>{"Cancel"});
}

TEST_F(ModalLayerTest, AFingerPressesTheButtonItLiftsOnAndNothingReachesTheScene) {
    modal->present(alert({"OK", "Cancel"}));
    frame();
    ASSERT_EQ(modal->buttons().size(), 2u);

    // Only the lift on a button closes the screen; taps on the backdrop or on the panel between
    // buttons are swallowed.
    const struct {
        CGPoint point;
        bool closes;
    } taps[] = {
        {{10, 10}, false},            // on the backdrop: swallowed
        {{22, 240}, false},           // on the panel, off the buttons
        {buttonCentre(1), true},      // "Cancel"
    };
    for (const auto& tap : taps) {
        tapGL(tap.point);
        EXPECT_EQ(modal->isShowing(), !tap.closes) << tap.point.x << ", " << tap.point.y;
    }
    EXPECT_EQ(pressed, std::vector<std::string>{"Cancel"});
    // None of the three taps, closing or not, reached the counting layer underneath.
    EXPECT_EQ(under->touches, 0);

    frame();  // the handler changes made during the dispatch are applied
    tapGL({10, 10});
    EXPECT_EQ(under->touches, 1) << "with no screen shown touches reach the scene again";
}

TEST_F(ModalLayerTest, SlidingOffTheButtonBeforeLiftingPressesNothing) {
    modal->present(alert({"OK"}));
    frame();
    touch(platform::TouchPhase::Began, buttonCentre(0));
    // The touch begins on the button but ends on the backdrop.
    touch(platform::TouchPhase::Moved, {10, 10});
    touch(platform::TouchPhase::Ended, {10, 10});
    EXPECT_TRUE(modal->isShowing());
    EXPECT_TRUE(pressed.empty());
}

// Presenting while a screen shows queues the new screen; a completion's own present goes behind
// the one already waiting.
TEST_F(ModalLayerTest, ScreensWaitTheirTurnAndACompletionMayPresentTheNext) {
    platform::ModalScreen first = alert({"Next"});
    first.buttons[0].completion = [this] {
        pressed.push_back("Next");
        modal->present(alert({"Done"}));
    };
    modal->present(first);
    modal->present({.style = platform::ModalScreenStyle::ActionSheet, .title = "Share this game"});

    EXPECT_EQ(modal->screen().title, "Glintor");
    ASSERT_TRUE(modal->pressButton("Next"));
    EXPECT_EQ(modal->screen().title, "Share this game") << "the waiting screen comes first";
    // The action sheet has no buttons, so it is dismissed by hand to reach the queued "Done"
    // alert.
    modal->dismiss();
    EXPECT_TRUE(modal->pressButton("Done"));
    EXPECT_FALSE(modal->isShowing());
    EXPECT_EQ(pressed, (std::vector<std::string>{"Next", "Done"}));
}

TEST_F(ModalLayerTest, DrawsTheDimmedBackdropAndThePanelOverTheSceneOnlyWhileShown) {
    frame();
    // Before anything is presented the corner shows the white layer.
    const _vxColor4B clear = screenPixel(5, 5);
    EXPECT_EQ(clear.r, 255);

    modal->present({.style = platform::ModalScreenStyle::List,
                    .title = "Leaderboards",
                    .rows = {{"Classic", "1200"}, {"Endless", "800"}},
                    .buttons = {{.label = "Done"}}});
    frame();
    const _vxColor4B dimmed = screenPixel(5, 5);
    // The backdrop dims the white corner to between 80 and 140 red.
    EXPECT_LT(dimmed.r, 140);
    EXPECT_GT(dimmed.r, 80);
    // The panel's deep violet body, between the rows' labels and values.
    const _vxColor4B panel = screenPixel(160, 265);
    // Blue exceeding green by more than 40 identifies the violet panel body at that point.
    EXPECT_GT(panel.b, panel.g + 40) << int(panel.r) << " " << int(panel.g) << " " << int(panel.b);

    ASSERT_TRUE(modal->pressButton("Done"));
    frame();
    // After the screen closes the corner is white again.
    EXPECT_EQ(screenPixel(5, 5).r, 255);
}

TEST_F(ModalLayerTest, TextsTheGameFontLacksAreWrittenInTheSystemFont) {
    const struct {
        const char* text;
        bool systemFont;
    } texts[] = {{"Purchase Completed", false}, {"完成購買", true}, {"移除广告只需 $0.99", true}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        // The same text serves as message and as button label, so both labels are found.
        modal->present({.message = t.text, .buttons = {{.label = t.text}}});
        int written = 0;
        // Depth-first walk of the modal layer's node tree with an explicit stack, checking each
        // label whose string matches.
        std::vector<VXNode*> open{modal};
        while (!open.empty()) {
            VXNode* node = open.back();
            open.pop_back();
            if (auto* text = dynamic_cast<VXLabelProtocol*>(node); text && text->string() == t.text) {
                // Only texts marked systemFont should be drawn by a VXLabelTTF.
                EXPECT_EQ(dynamic_cast<VXLabelTTF*>(node) != nullptr, t.systemFont);
                EXPECT_GT(node->contentSize().width, 10) << "drawn with glyphs";
                ++written;
            }
            if (VXArray* children = node->children())
                for (size_t i = 0; i < children->count(); ++i) open.push_back(static_cast<VXNode*>(children->objectAtIndex(i)));
        }
        EXPECT_EQ(written, 2) << "the message and the button";
        modal->dismiss();
    }
}

TEST_F(ModalLayerTest, LeavesWithTheDirector) {
    modal->present(alert({"OK"}));
    // The held reference keeps the layer alive after the director ends, so its state can still be
    // read.
    const Ref<ModalLayer> held = modal;
    ASSERT_TRUE(held->isRunning());
    // Ending the director stops the modal layer and clears the notification node.
    director->end();
    EXPECT_FALSE(held->isRunning());
    EXPECT_EQ(director->notificationNode(), nullptr) << "its textures go while the GL context lives";
}

}  // namespace
