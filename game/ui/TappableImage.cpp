/*
 * Builds the game's pressable image from two sprites of one maker, and makes tap blocks that open
 * an address.
 */
#include "game/ui/TappableImage.h"

// Platform
#include "platform/services/AddressOpener.h"

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/menus/VXMenu.h"
#include "engine/menus/VXMenuItemSprite.h"

VXMenuItemSprite* addTappableImage(VXNode* parent, const SpriteMaker& makeSprite, VXMenuItemBlock block) {
    VXSprite* normal = makeSprite();
    VXSprite* pressed = makeSprite();
    // Both sprites are checked before any node is made, so a failed load leaves parent untouched.
    if (!normal || !pressed) return nullptr;
    pressed->setColor({150, 150, 150});
    VXMenuItemSprite* item = VXMenuItemSprite::itemWithNormalSprite(normal, pressed, std::move(block));
    VXMenu* menu = VXMenu::menuWithItems({item});
    menu->setPosition(CGPointZero);
    parent->addChild(menu);
    return item;
}

VXMenuItemBlock openingAddress(std::string address) {
    // The block owns its moved copy of the address.
    return [address = std::move(address)](VXMenuItem*) {
        if (!address.empty()) platform::openAddress(address);
    };
}
