/*
 * Implements the item's activation. activate only ever calls the block, and the target form is
 * itself a block that sends the stored selector to the stored target, so both activations share
 * one path.
 */
#include "engine/menus/VXMenuItem.h"

VXMenuItem* VXMenuItem::itemWithTarget(VXObject* target, VXSelector<VXObject*> selector) {
    return vxCreate<VXMenuItem>([&](VXMenuItem& item) { return item.initWithTarget(target, selector); });
}

VXMenuItem* VXMenuItem::itemWithBlock(VXMenuItemBlock block) {
    return vxCreate<VXMenuItem>([&](VXMenuItem& item) { return item.initWithBlock(std::move(block)); });
}

bool VXMenuItem::init() { return initWithBlock(nullptr); }

bool VXMenuItem::initWithTarget(VXObject* target, VXSelector<VXObject*> selector) {
    // The item is initialised as a block-less item first, and the target is installed only when
    // that succeeded.
    return withTarget(initWithBlock(nullptr), target, selector);
}

bool VXMenuItem::withTarget(bool initialised, VXObject* target, VXSelector<VXObject*> selector) {
    if (initialised) setTarget(target, selector);
    return initialised;
}

bool VXMenuItem::initWithBlock(VXMenuItemBlock block) {
    if (!VXNodeRGBA::init()) return false;
    _block = std::move(block);
    setAnchorPoint({0.5, 0.5});
    _isEnabled = true;
    _isSelected = false;
    _releaseBlockAtCleanup = true;
    return true;
}

void VXMenuItem::setContentSize(CGSize size) {
    VXNodeRGBA::setContentSize(size);
    // Every content-size change resets the active area, undoing any earlier setActiveArea.
    _activeArea = CGRectMake(0, 0, size.width, size.height);
}

void VXMenuItem::activate() {
    if (!_isEnabled || !_block) return;
    // A copy: the block may replace itself or drop the item's last owner.
    Ref<VXMenuItem> keep(this);
    VXMenuItemBlock block = _block;
    block(this);
}

void VXMenuItem::setBlock(VXMenuItemBlock block) {
    _block = std::move(block);
    // Clearing the target and selector makes target() report nullptr once a plain block is set.
    _target = nullptr;
    _selector = {};
}

void VXMenuItem::setTarget(VXObject* target, VXSelector<VXObject*> selector) {
    // The block reads the item's fields when it runs, so clearing the target disarms it.
    setBlock([](VXMenuItem* item) { item->_selector(item->_target, item); });
    // The fields are set after setBlock because setBlock clears them.
    _target = target;
    _selector = selector;
}

void VXMenuItem::cleanup() {
    _target = nullptr;
    if (_releaseBlockAtCleanup) _block = nullptr;
    VXNodeRGBA::cleanup();
}
