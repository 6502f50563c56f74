/*
 * Builds a layer that shows the promoted game from the service settings as a tappable image,
 * opening that game's store page, and slides the layer in over three seconds.
 */
#include "game/ui/BrayleButton.h"

// Platform
#include "platform/MainScreen.h"
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/actions/VXMoveBy.h"
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/ui/TappableImage.h"

bool BrayleButton::init() {
    if (!VXLayer::init()) return false;
    const platform::ServiceSettings& settings = platform::ServiceSettings::shared();
    const platform::PromotedApp& game = settings.otherGame();
    // With no image configured, the layer stays empty but init still succeeds.
    if (game.image.empty()) return true;
    _item = addTappableImage(this, [&] { return VXSprite::spriteWithFile(game.image + ".png"); },
                             openingAddress(settings.storePageAddress(game.storeNumber)));
    // The starting height depends on the device: 40 points on tablets, 30 on phones.
    const double y0 = platform::MainScreen::idiom() == platform::DeviceIdiom::Tablet ? 40 : 30;
    _endPoint = {y0, 40};
    setPosition({-25, y0});
    // Moves the layer from (-25, y0) to _endPoint over 3 seconds.
    runAction(VXMoveTo::actionWithDuration(3.0, _endPoint));
    return true;
}
