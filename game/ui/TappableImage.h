#pragma once
// The tappable image every button of the game is made of: a menu at the parent's origin
// holding one sprite item whose selected image is a copy of the normal one tinted
// (150, 150, 150), so the image darkens while pressed. Main thread only.

// STD
#include <functional>
#include <string>

// Vexel
#include "engine/menus/VXMenuItem.h"

class VXMenuItemSprite;
class VXNode;
class VXSprite;

/// Makes one sprite of the button's image (called twice); nullptr when it cannot be loaded.
using SpriteMaker = std::function<VXSprite*()>;

/// Adds the menu to parent and answers its item; nullptr (nothing added) when the image is missing.
VXMenuItemSprite* addTappableImage(VXNode* parent, const SpriteMaker& makeSprite, VXMenuItemBlock block);

/// A tap that opens address in the browser; one that opens nothing when address is empty (a page
/// the service settings give none for, which they said as they were read).
VXMenuItemBlock openingAddress(std::string address);
