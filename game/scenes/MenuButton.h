#pragma once
// The labelled buttons of the title scene's menus and the game scene's panels: a
// Button on an image of the sprite sheet that clicks (sound 100) before its action
// runs, so switching the effects off still clicks. Main thread only.

// STD
#include <functional>
#include <string>

// Platform
#include "platform/CGGeometry.h"

class Button;
class VXNode;

/// Adds to parent a button with image and label at position; answers it (owned by parent).
Button* addMenuButton(VXNode* parent, const std::string& image, const std::string& label, CGPoint position,
                      std::function<void()> action);
