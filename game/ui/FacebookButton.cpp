#include "game/ui/FacebookButton.h"

// Platform
#include "platform/services/AddressOpener.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/ui/TappableImage.h"

bool FacebookButton::init() {
    if (!VXLayer::init()) return false;
    const std::string address = platform::ServiceSettings::shared().socialPageAddress();
    addTappableImage(this, [] { return VXSprite::spriteWithFile("facebook.png"); },
                     [address](VXMenuItem*) { platform::openAddress(address); });
    return true;
}
