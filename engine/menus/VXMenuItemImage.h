/*
 * Declares a sprite item whose three state images come from file names or sprite frames. The
 * factories differ in whether a disabled image is given and whether activation is wired through a
 * target and selector or a block. All of them end in the two initWithNormalImage forms. The
 * sprite-frame setters replace one state's image after creation, and the older-named functions
 * only forward to the current ones.
 */
#pragma once
// A sprite item whose images are sprites made from image files or sprite frames.
// Main thread only.

// STD
#include <string>

// Vexel
#include "engine/menus/VXMenuItemSprite.h"

// A forward declaration is enough, since frames are only passed by pointer.
class VXSpriteFrame;

class VXMenuItemImage : public VXMenuItemSprite {
    VX_CLASS(VXMenuItemImage)

public:
    /// File names; an empty name means no such image.
    static VXMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected);
    // Target-and-selector form with no disabled image.
    static VXMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                VXObject* target, VXSelector<VXObject*> selector);
    static VXMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled);
    // Full target-and-selector form. The shorter target form forwards here with an empty disabled
    // name.
    static VXMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, VXObject* target,
                                                VXSelector<VXObject*> selector);
    // Block form with no disabled image. It forwards to the full block form below with an empty
    // name.
    static VXMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                VXMenuItemBlock block);
    static VXMenuItemImage* itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, VXMenuItemBlock block);
    // Runs the block init with an empty block, so the same loading rules apply.
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             VXObject* target, VXSelector<VXObject*> selector);
    /// A file that cannot be loaded leaves that image out (the sprite logs it).
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             VXMenuItemBlock block);

    // Each frame setter builds a new sprite from the frame and swaps it in. The item takes a new
    // normal image's size, and a null frame clears that state's image.
    void setNormalSpriteFrame(VXSpriteFrame* frame);
    void setSelectedSpriteFrame(VXSpriteFrame* frame);
    void setDisabledSpriteFrame(VXSpriteFrame* frame);

    // Older names.
    static VXMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected) {
        // Each older name below passes its arguments unchanged to the matching with-named
        // function.
        return itemWithNormalImage(normal, selected);
    }
    static VXMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                VXObject* target, VXSelector<VXObject*> selector) {
        return itemWithNormalImage(normal, selected, target, selector);
    }
    static VXMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, VXObject* target,
                                                VXSelector<VXObject*> selector) {
        return itemWithNormalImage(normal, selected, disabled, target, selector);
    }
    static VXMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                VXMenuItemBlock block) {
        return itemWithNormalImage(normal, selected, std::move(block));
    }
    static VXMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, VXMenuItemBlock block) {
        return itemWithNormalImage(normal, selected, disabled, std::move(block));
    }
    bool initFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             VXObject* target, VXSelector<VXObject*> selector) {
        return initWithNormalImage(normal, selected, disabled, target, selector);
    }
    bool initFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             VXMenuItemBlock block) {
        return initWithNormalImage(normal, selected, disabled, std::move(block));
    }

protected:
    // Protected, so creation goes through the static functions or a subclass.
    VXMenuItemImage() = default;
};
