/*
 * Implements the three-image item. Each image setter swaps one child through replaceImage, then
 * recomputes which image shows. Visibility follows two inputs: the press state, handled by
 * selected and unselected, and the enabled state, handled by updateImagesVisibility. Forms without
 * a disabled image pass nullptr, and the target form runs the block form with an empty block
 * before withTarget.
 */
#include "engine/menus/VXMenuItemSprite.h"

VXMenuItemSprite::~VXMenuItemSprite() = default;

VXMenuItemSprite* VXMenuItemSprite::itemWithNormalSprite(VXNode* normal, VXNode* selected) {
    return itemWithNormalSprite(normal, selected, nullptr, VXMenuItemBlock());
}

VXMenuItemSprite* VXMenuItemSprite::itemWithNormalSprite(VXNode* normal, VXNode* selected, VXObject* target,
                                                         VXSelector<VXObject*> selector) {
    return itemWithNormalSprite(normal, selected, nullptr, target, selector);
}

VXMenuItemSprite* VXMenuItemSprite::itemWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                         VXObject* target, VXSelector<VXObject*> selector) {
    return vxCreate<VXMenuItemSprite>([&](VXMenuItemSprite& item) {
        return item.initWithNormalSprite(normal, selected, disabled, target, selector);
    });
}

VXMenuItemSprite* VXMenuItemSprite::itemWithNormalSprite(VXNode* normal, VXNode* selected, VXMenuItemBlock block) {
    return itemWithNormalSprite(normal, selected, nullptr, std::move(block));
}

VXMenuItemSprite* VXMenuItemSprite::itemWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                         VXMenuItemBlock block) {
    return vxCreate<VXMenuItemSprite>([&](VXMenuItemSprite& item) {
        return item.initWithNormalSprite(normal, selected, disabled, std::move(block));
    });
}

bool VXMenuItemSprite::initWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, VXObject* target,
                                            VXSelector<VXObject*> selector) {
    return withTarget(initWithNormalSprite(normal, selected, disabled, VXMenuItemBlock()), target, selector);
}

bool VXMenuItemSprite::initWithNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                            VXMenuItemBlock block) {
    if (!initWithBlock(std::move(block))) return false;
    // Each setter refreshes visibility, and the disabled image is set last, so the final pass sees
    // all three slots.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (_normalImage) setContentSize(_normalImage->contentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool VXMenuItemSprite::replaceImage(Ref<VXNode>& slot, VXNode* image) {
    // Returning false for the same image lets the setters skip the size and visibility work.
    if (image == slot.get()) return false;
    // The old image leaves the child list with clean-up before the slot takes the new one.
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        addChild(image);
    }
    return true;
}

void VXMenuItemSprite::setNormalImage(VXNode* image) {
    if (!replaceImage(_normalImage, image)) return;
    if (image) setContentSize(image->contentSize());
    updateImagesVisibility();
}

void VXMenuItemSprite::setSelectedImage(VXNode* image) {
    if (replaceImage(_selectedImage, image)) updateImagesVisibility();
}

void VXMenuItemSprite::setDisabledImage(VXNode* image) {
    if (replaceImage(_disabledImage, image)) updateImagesVisibility();
}

void VXMenuItemSprite::showImages(bool normal, bool selected, bool disabled) {
    if (_normalImage) _normalImage->setVisible(normal);
    if (_selectedImage) _selectedImage->setVisible(selected);
    if (_disabledImage) _disabledImage->setVisible(disabled);
}

void VXMenuItemSprite::selected() {
    VXMenuItem::selected();
    // With no selected image, the normal image stays visible while pressed; the true flag has no
    // effect on a null slot.
    showImages(!_selectedImage, true, false);
}

void VXMenuItemSprite::unselected() {
    VXMenuItem::unselected();
    // Release shows the normal image alone.
    showImages(true, false, false);
}

void VXMenuItemSprite::setIsEnabled(bool enabled) {
    // An unchanged flag returns early, skipping both the base call and the visibility pass.
    if (enabled == _isEnabled) return;
    VXMenuItem::setIsEnabled(enabled);
    updateImagesVisibility();
}

void VXMenuItemSprite::updateImagesVisibility() {
    // An enabled item, or a disabled one with no disabled image, shows the normal image. Only a
    // disabled item that has a disabled image shows that image alone.
    if (_isEnabled || !_disabledImage)
        showImages(true, false, false);
    else
        showImages(false, false, true);
}
