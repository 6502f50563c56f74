/*
 * Builds a share button that, when clicked, presents an action sheet listing the social services
 * available at that moment. When the player picks one, the button opens that service's compose
 * sheet after a short scheduled delay. The sheet's indices are mapped back to service numbers
 * through _buttonID, which is rebuilt each time the sheet opens.
 */
#include "game/scenes/SocialButton.h"

// STD
#include <string>
#include <vector>

// Platform
#include "platform/services/ActionSheet.h"

// Glintor
#include "game/board/GameControl.h"
#include "game/services/SocialShare.h"
#include "game/ui/Button.h"
#include "game/ui/ModalLayer.h"

namespace {
constexpr double kComposeDelay = 0.2;  // seconds, on the scheduler
}  // namespace

SocialButton::SocialButton() = default;
SocialButton::~SocialButton() = default;

bool SocialButton::init() {
    if (!VXLayer::init()) return false;
    SocialShare* share = SocialShare::shared();
    // Below this version _share stays null, so isReady answers false and no button is made.
    if (!share->isSystemVersionAtLeast("6.0")) return true;
    _share = share;
    if (!isReady()) return true;
    _control = GameControl::sharedGameControl();
    _button = Button::node();
    _button->onClickImage("button1.png", "Share", [this](VXMenuItem*) { showSendMessageWindow(); });
    addChild(_button);
    return true;
}

bool SocialButton::isReady() const { return _share && _share->isAvailable(); }

void SocialButton::showSendMessageWindow() {
    if (!_button) return;  // an empty layer offers no sharing
    const ShareTexts& texts = SocialShare::texts(_control->language());
    std::vector<std::string> entries;
    _serviceEntries = 0;
    for (int32_t service = 0; service < SocialShare::kServiceCount; ++service) {
        if (!_share->isAvailable(service)) continue;
        // Example: with only services 0 and 2 available, _buttonID begins {0, 2} and
        // _serviceEntries is 2.
        _buttonID[size_t(_serviceEntries++)] = service;
        entries.emplace_back(texts.services[size_t(service)]);
    }
    // The sheet keeps this layer alive until the player has answered it.
    ModalLayer::sharedModalLayer()->present(platform::actionSheet(
        texts.title, texts.decline, entries, [self = Ref<SocialButton>(this)](int index) { self->actionSheet(index); }));
}

void SocialButton::actionSheet(int buttonIndex) {
    // Index 0 is the decline entry; with two entries, index 2 picks _buttonID[1], which is service
    // 2 in the example above.
    if (buttonIndex < 1 || buttonIndex > _serviceEntries) return;
    _channel = _buttonID[size_t(buttonIndex - 1)];
    // The channel is stored before scheduling because the scheduled call receives only the elapsed
    // time.
    scheduleOnce(vx_selector(SocialButton, sendShareMessageUsingChannel), kComposeDelay);
}

void SocialButton::sendShareMessageUsingChannel(double) { _share->sendMessageUsing(_channel); }
