/*
 * Adds a sprite-sheet button to a parent; each tap plays click sound 100 and then runs the
 * caller's action.
 */
#include "game/scenes/MenuButton.h"

// Glintor
#include "game/board/SoundEffect.h"
#include "game/ui/Button.h"

Button* addMenuButton(VXNode* parent, const std::string& image, const std::string& label, CGPoint position,
                      std::function<void()> action) {
    Button* button = Button::node();
    button->onClickImage(image, label, [action = std::move(action)](VXMenuItem*) {
        // The sound comes first, so it is heard even when the action switches scenes.
        SoundEffect::sharedSoundEffect()->playSound(100);
        action();
    });
    button->setPosition(position);
    parent->addChild(button);
    return button;
}
