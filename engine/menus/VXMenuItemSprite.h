#pragma once
// A menu item showing one of three images by its state: normal, selected (while pressed)
// and disabled; the last two are optional and the normal image stands in for them. The
// images are nodes adopting VXRGBAProtocol, held as the item's children; the item takes
// the normal image's size. Main thread only.

// Vexel
#include "engine/menus/VXMenuItem.h"

class VXMenuItemSprite : public VXMenuItem {
    VX_CLASS(VXMenuItemSprite)

public:
    static VXMenuItemSprite* itemWithNormalSprite(VXNode* normal, VXNode* selected);
    static VXMenuItemSprite* itemWithNormalSprite(VXNode* normal, VXNode* selected, VXObject* target,
                                                  VXSelector<VXObject*> selector);
    static VXMenuItemSprite* itemWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                  VXObject* target, VXSelector<VXObject*> selector);
    static VXMenuItemSprite* itemWithNormalSprite(VXNode* normal, VXNode* selected, VXMenuItemBlock block);
    static VXMenuItemSprite* itemWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                  VXMenuItemBlock block);
    bool initWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, VXObject* target,
                              VXSelector<VXObject*> selector);
    bool initWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, VXMenuItemBlock block);

    /// The item takes the new normal image's size.
    void setNormalImage(VXNode* image);
    void setSelectedImage(VXNode* image);
    void setDisabledImage(VXNode* image);
    VXNode* normalImage() const { return _normalImage.get(); }
    VXNode* selectedImage() const { return _selectedImage.get(); }
    VXNode* disabledImage() const { return _disabledImage.get(); }

    void selected() override;
    void unselected() override;
    void setIsEnabled(bool enabled) override;

    // Older names.
    static VXMenuItemSprite* itemFromNormalSprite(VXNode* normal, VXNode* selected) {
        return itemWithNormalSprite(normal, selected);
    }
    static VXMenuItemSprite* itemFromNormalSprite(VXNode* normal, VXNode* selected, VXObject* target,
                                                  VXSelector<VXObject*> selector) {
        return itemWithNormalSprite(normal, selected, target, selector);
    }
    static VXMenuItemSprite* itemFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                  VXObject* target, VXSelector<VXObject*> selector) {
        return itemWithNormalSprite(normal, selected, disabled, target, selector);
    }
    static VXMenuItemSprite* itemFromNormalSprite(VXNode* normal, VXNode* selected, VXMenuItemBlock block) {
        return itemWithNormalSprite(normal, selected, std::move(block));
    }
    static VXMenuItemSprite* itemFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                  VXMenuItemBlock block) {
        return itemWithNormalSprite(normal, selected, disabled, std::move(block));
    }
    bool initFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, VXObject* target,
                              VXSelector<VXObject*> selector) {
        return initWithNormalSprite(normal, selected, disabled, target, selector);
    }
    bool initFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, VXMenuItemBlock block) {
        return initWithNormalSprite(normal, selected, disabled, std::move(block));
    }

protected:
    VXMenuItemSprite() = default;
    ~VXMenuItemSprite() override;

    /// Shows the image of the enabled state: normal, or disabled when there is one.
    void updateImagesVisibility();

    Ref<VXNode> _normalImage;
    Ref<VXNode> _selectedImage;
    Ref<VXNode> _disabledImage;

private:
    /// Puts image in slot's place (the old one removed with clean-up); false when unchanged.
    bool replaceImage(Ref<VXNode>& slot, VXNode* image);
    void showImages(bool normal, bool selected, bool disabled);
};
