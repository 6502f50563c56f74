#pragma once
// Scenes run on a launched game with ads (tests/game/services/AdTestSupport.h), and their
// labelled buttons pressed as a tap would.

// STD
#include <string>

// Vexel
#include "engine/graphics/VXLabelTTF.h"
#include "engine/menus/VXMenuItemSprite.h"
#include "engine/base/VXArray.h"
#include "engine/runtime/VXScene.h"

// Glintor
#include "game/ui/Button.h"
#include "tests/game/services/AdTestSupport.h"

class SceneAdsTest : public AdTest {
protected:
    /// Runs scene in place of the running one and answers its layer.
    template <class Layer>
    Layer* run(VXScene* scene) {
        app->director()->replaceScene(scene);
        frame();
        return static_cast<Layer*>(scene->children()->objectAtIndex(0));
    }

    /// The button labelled label below node, or null.
    static Button* buttonLabelled(VXNode* node, const std::string& label) {
        if (auto* button = dynamic_cast<Button*>(node); button && button->label() && button->label()->string() == label)
            return button;
        VXArray* children = node->children();
        for (uint64_t i = 0; children && i < children->count(); ++i)
            if (Button* found = buttonLabelled(static_cast<VXNode*>(children->objectAtIndex(i)), label)) return found;
        return nullptr;
    }
    /// Taps the button labelled label below node.
    static void press(VXNode* node, const std::string& label) {
        Button* button = buttonLabelled(node, label);
        ASSERT_TRUE(button) << "no button '" << label << "'";
        button->item()->activate();
    }
};
