/*
 * Gives the layer one tappable image, which opens the social page address from the service
 * settings.
 */
#include "game/ui/FacebookButton.h"

// Platform
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/ui/TappableImage.h"

bool FacebookButton::init() {
    if (!VXLayer::init()) return false;
    addTappableImage(this, [] { return VXSprite::spriteWithFile("facebook.png"); },
                     openingAddress(platform::ServiceSettings::shared().socialPageAddress()));
    return true;
}
