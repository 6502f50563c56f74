#pragma once
// The one layer that shows the platform's screens (alerts, action sheets, the leaderboard
// and sign-in screens) over the director's view, drawn like the rest of the game: a dimmed
// backdrop, the game's panel, its label font and its pill buttons. Every text is fitted
// inside the panel, one label a paragraph (game/ui/LabelFit.h), and the buttons of a screen
// share one label scale.
//
// It is the director's notification node, so the director draws it after the running
// scene whatever scene runs. While a screen is shown the layer runs (onEnter) and holds a
// targeted touch handler at the lowest priority there is, which claims and swallows every
// touch: nothing under it sees one, and a button presses when its touch ends on it, like
// a menu item. Screens presented while one is shown wait their turn, in order.
//
// Pressing a button closes the screen first, then runs its completion, once: a second
// tap, or a completion presenting the next screen, can never run it again.
//
// It also holds what the navigation controller places in its view (the ad banner): drawn
// over every scene and under the screens, whether or not a screen is shown.
// Main thread only.

// STD
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// Platform
#include "platform/services/ModalScreen.h"

// Vexel
#include "engine/runtime/VXLayer.h"

class VXSprite;

class ModalLayer : public VXLayer {
    VX_CLASS(ModalLayer)

public:
    /// Served before every other touch handler.
    static constexpr int64_t kTouchPriority = INT32_MIN;

    /// The shared director's layer, made and installed as its notification node on first use.
    static ModalLayer* sharedModalLayer();
    /// Hidden, a targeted and swallowing touch handler at kTouchPriority once running.
    bool init() override;

    /// Shows screen now, or once the screens before it have closed.
    void present(platform::ModalScreen screen);
    /// Closes the screen on show without running a completion; the next waiting one follows.
    void dismiss();
    bool isShowing() const { return !_screens.empty(); }
    /// The screen on show; only while isShowing.
    const platform::ModalScreen& screen() const { return _screens.front(); }
    /// Presses the first button labelled label on the screen on show, as a tap on it
    /// would; false when no such button is shown.
    bool pressButton(const std::string& label);
    /// The button art of the screen on show, in the screen's order (for hit tests).
    const std::vector<Ref<VXSprite>>& buttons() const { return _buttons; }
    /// The view's own nodes, under the screens; they take no touches.
    VXNode* viewContent() const { return _viewContent.get(); }

    /// Draws the view's nodes, then the screen on show.
    void visit() override;

    // Implements VXTouchOneByOneDelegate.
    /// Claims every touch while a screen is shown; notes the button under it.
    bool vxTouchBegan(platform::Touch* touch, const platform::TouchEvent* event) override;
    void vxTouchMoved(platform::Touch* touch, const platform::TouchEvent* event) override;
    /// Presses the noted button when the touch ends on it.
    void vxTouchEnded(platform::Touch* touch, const platform::TouchEvent* event) override;
    void vxTouchCancelled(platform::Touch* touch, const platform::TouchEvent* event) override;

protected:
    ModalLayer();
    ~ModalLayer() override;

private:
    /// Builds the nodes of the screen at the front and starts running; stops when there is none.
    void showFront();
    /// Closes the front screen, shows the next, then runs the pressed button's completion.
    void press(size_t index);
    /// The button under touch, or -1.
    int buttonAt(platform::Touch* touch);
    /// Tints the button at index as pressed and no other (-1: none).
    void highlight(int index);

    std::deque<platform::ModalScreen> _screens;  // the front one is on show
    std::vector<Ref<VXSprite>> _buttons;
    int _tracked = -1;  // the button the claimed touch began on, or -1
    Ref<VXNode> _viewContent;  // not a child: showing a screen replaces every child
};
