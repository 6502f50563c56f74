/*
 * Shows a privacy icon only for players ConsentManager places in the region; a tap reopens the
 * consent choice.
 */
#include "game/scenes/PrivacyButton.h"

// Vexel
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/services/ConsentManager.h"
#include "game/ui/TappableImage.h"

bool PrivacyButton::init() {
    if (!VXLayer::init()) return false;
    // Outside the region the layer stays empty and _item stays null.
    if (!ConsentManager::sharedManager()->isUserEU()) return true;
    _item = addTappableImage(this, [] { return VXSprite::spriteWithFile("Privacy.png"); },
                             [](VXMenuItem*) { ConsentManager::sharedManager()->changePrivacy(); });
    return true;
}
