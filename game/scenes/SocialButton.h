#pragma once
// The title scene's "Share" button: empty below system 6.0 or when no social service is
// available; otherwise a "button1.png" button (no click sound) that opens an action sheet
// of the available services in the player's language, decline first. A chosen service's
// compose sheet opens 0.2 s later on this node's scheduler, so the delay waits while the
// director is paused and is dropped when the layer is cleaned up.
//
// buttonID holds the service number behind each service entry of the sheet last opened,
// in sheet order: sheet index i (from 1) is buttonID[i − 1]. Main thread only.

// STD
#include <array>
#include <cstdint>

// Vexel
#include "engine/runtime/VXLayer.h"

class Button;
class GameControl;
class SocialShare;

class SocialButton : public VXLayer {
    VX_CLASS(SocialButton)

public:
    static SocialButton* node() { return vxCreate<SocialButton>(); }
    /// Builds the button at the layer's origin, or leaves the layer empty.
    bool init() override;

    /// A service is available to share to.
    bool isReady() const;
    /// Presents the action sheet of the available services.
    void showSendMessageWindow();
    /// The action sheet's answer: a service entry schedules its compose sheet; decline does nothing.
    void actionSheet(int buttonIndex);
    /// The compose sheet of the service chosen last.
    void sendShareMessageUsingChannel(double dt);

    /// The share button, or null when the layer is empty.
    Button* button() const { return _button; }
    const std::array<int32_t, 4>& buttonID() const { return _buttonID; }
    int32_t channel() const { return _channel; }

protected:
    // Out of line: SocialShare is only forward-declared here.
    SocialButton();
    ~SocialButton() override;

private:
    GameControl* _control = nullptr;  // the singleton
    Ref<SocialShare> _share;
    std::array<int32_t, 4> _buttonID{};
    int32_t _channel = 0;
    int32_t _serviceEntries = 0;  // filled slots of _buttonID
    Button* _button = nullptr;    // a child
};
