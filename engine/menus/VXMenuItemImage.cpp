/*
 * Turns image file names or sprite frames into sprites and hands them to the sprite item's setup
 * and setters. Every factory ends in one of two initWithNormalImage forms. The target form runs
 * the block form with an empty block and passes its result to withTarget. Forms without a disabled
 * name pass an empty string, which becomes no disabled image.
 */
#include "engine/menus/VXMenuItemImage.h"

// Vexel
#include "engine/graphics/VXSprite.h"

namespace {

// An empty name or a null frame gives nullptr without loading anything, and the sprite item treats
// that as no image for that state.
VXSprite* spriteOf(const std::string& file) { return file.empty() ? nullptr : VXSprite::spriteWithFile(file); }
VXSprite* spriteOf(VXSpriteFrame* frame) { return frame ? VXSprite::spriteWithSpriteFrame(frame) : nullptr; }

}  // namespace

VXMenuItemImage* VXMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected) {
    return itemWithNormalImage(normal, selected, std::string(), VXMenuItemBlock());
}

VXMenuItemImage* VXMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      VXObject* target, VXSelector<VXObject*> selector) {
    return itemWithNormalImage(normal, selected, std::string(), target, selector);
}

VXMenuItemImage* VXMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled) {
    return itemWithNormalImage(normal, selected, disabled, VXMenuItemBlock());
}

VXMenuItemImage* VXMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled, VXObject* target,
                                                      VXSelector<VXObject*> selector) {
    // The lambda captures by reference and returns the init's success flag to vxCreate.
    return vxCreate<VXMenuItemImage>([&](VXMenuItemImage& item) {
        return item.initWithNormalImage(normal, selected, disabled, target, selector);
    });
}

VXMenuItemImage* VXMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      VXMenuItemBlock block) {
    return itemWithNormalImage(normal, selected, std::string(), std::move(block));
}

VXMenuItemImage* VXMenuItemImage::itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled, VXMenuItemBlock block) {
    return vxCreate<VXMenuItemImage>([&](VXMenuItemImage& item) {
        return item.initWithNormalImage(normal, selected, disabled, std::move(block));
    });
}

bool VXMenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, VXObject* target,
                                          VXSelector<VXObject*> selector) {
    return withTarget(initWithNormalImage(normal, selected, disabled, VXMenuItemBlock()), target, selector);
}

bool VXMenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, VXMenuItemBlock block) {
    // All three sprites are made before the call. A file that fails to load leaves a null sprite,
    // so the normal image stands in for that state.
    return initWithNormalSprite(spriteOf(normal), spriteOf(selected), spriteOf(disabled), std::move(block));
}

// A null frame removes the current image for that state, since the setter receives nullptr.
void VXMenuItemImage::setNormalSpriteFrame(VXSpriteFrame* frame) { setNormalImage(spriteOf(frame)); }
void VXMenuItemImage::setSelectedSpriteFrame(VXSpriteFrame* frame) { setSelectedImage(spriteOf(frame)); }
void VXMenuItemImage::setDisabledSpriteFrame(VXSpriteFrame* frame) { setDisabledImage(spriteOf(frame)); }
