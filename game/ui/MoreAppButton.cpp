/*
 * Picks one promotion entry with random() through entryIndex, then adds a tappable image of it
 * that opens that entry's store page.
 */
#include "game/ui/MoreAppButton.h"

// STD
#include <algorithm>
#include <cstdlib>

// Platform
#include "platform/services/ServiceSettings.h"

// Vexel
#include "engine/graphics/VXSprite.h"

// Glintor
#include "game/ui/TappableImage.h"

size_t MoreAppButton::entryIndex(long randomValue, size_t count) {
    if (count == 0) return 0;
    // With count 4 and a value of 2³¹ − 1, r rounds to 1.0 in float, giving 4, which the min
    // clamps to 3.
    const float r = float(randomValue) / 2147483648.0f;
    return std::min(size_t(float(count) * r), count - 1);
}

bool MoreAppButton::init() {
    if (!VXLayer::init()) return false;
    const platform::ServiceSettings& settings = platform::ServiceSettings::shared();
    const auto& table = settings.promotions();
    if (table.empty()) return true;  // the settings said why as they were read
    const platform::PromotedApp& app = table[entryIndex(random(), table.size())];
    addTappableImage(this, [&] { return VXSprite::spriteWithFile(app.image + ".png"); },
                     openingAddress(settings.storePageAddress(app.storeNumber)));
    return true;
}
