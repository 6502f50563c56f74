/*
 * Implements a toggle that holds a list of sub-items and shows one at a time as its child.
 * Activation moves to the next sub-item, wrapping round. Press and enable changes are passed on to
 * the sub-items. setSelectedIndex is the one place that swaps the shown child and takes its size.
 */
#include "engine/menus/VXMenuItemToggle.h"

VXMenuItemToggle::~VXMenuItemToggle() = default;

VXMenuItemToggle* VXMenuItemToggle::itemWithTarget(VXObject* target, VXSelector<VXObject*> selector,
                                                   std::initializer_list<VXMenuItem*> items) {
    Ref<VXArray> array = vxNew<VXArray>();
    // Null entries in the list are skipped.
    for (VXMenuItem* item : items)
        if (item) array->addObject(item);
    return vxCreate<VXMenuItemToggle>([&](VXMenuItemToggle& toggle) {
        return toggle.withTarget(toggle.initWithItems(array.get(), VXMenuItemBlock()), target, selector);
    });
}

VXMenuItemToggle* VXMenuItemToggle::itemWithItems(VXArray* items) { return itemWithItems(items, VXMenuItemBlock()); }

VXMenuItemToggle* VXMenuItemToggle::itemWithItems(VXArray* items, VXMenuItemBlock block) {
    return vxCreate<VXMenuItemToggle>(
        [&](VXMenuItemToggle& toggle) { return toggle.initWithItems(items, std::move(block)); });
}

bool VXMenuItemToggle::initWithItems(VXArray* items, VXMenuItemBlock block) {
    if (!initWithBlock(std::move(block))) return false;
    _subItems = vxNew<VXArray>();
    // Objects that are not menu items are dropped, so each stored entry casts back to VXMenuItem.
    if (items)
        for (VXObject* object : *items)
            if (dynamic_cast<VXMenuItem*>(object)) _subItems->addObject(object);
    _currentItem = nullptr;
    // This impossible index makes the following setSelectedIndex(0) differ from the current index.
    // With no sub-items, that call returns early and nothing is shown.
    _selectedIndex = UINT64_MAX;
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

VXMenuItem* VXMenuItemToggle::selectedItem() const {
    if (!_subItems || _selectedIndex >= _subItems->count()) return nullptr;
    return dynamic_cast<VXMenuItem*>(_subItems->objectAtIndex(_selectedIndex));
}

void VXMenuItemToggle::setSelectedIndex(uint64_t index) {
    if (index == _selectedIndex || !_subItems || index >= _subItems->count()) return;
    auto* item = dynamic_cast<VXMenuItem*>(_subItems->objectAtIndex(index));
    if (!item) return;
    _selectedIndex = index;
    // The old item is removed without clean-up, so it keeps its state for when it is shown again.
    if (_currentItem && _currentItem->parent() == this) removeChild(_currentItem.get(), false);
    addChild(item, 0);
    _currentItem = item;
    const CGSize size = item->contentSize();
    setContentSize(size);
    // The item sits at the centre of its own size: for example, 80 by 40 gives (40, 20).
    item->setPosition({size.width / 2, size.height / 2});
}

void VXMenuItemToggle::selected() {
    VXMenuItem::selected();
    if (VXMenuItem* item = selectedItem()) item->selected();
}

void VXMenuItemToggle::unselected() {
    VXMenuItem::unselected();
    if (VXMenuItem* item = selectedItem()) item->unselected();
}

void VXMenuItemToggle::activate() {
    if (!_isEnabled) return;
    const uint64_t count = _subItems ? _subItems->count() : 0;
    // With three sub-items, index 2 wraps to 0 before the base activation runs.
    if (count > 0) setSelectedIndex((_selectedIndex + 1) % count);
    VXMenuItem::activate();
}

void VXMenuItemToggle::setIsEnabled(bool enabled) {
    if (enabled == _isEnabled) return;
    VXMenuItem::setIsEnabled(enabled);
    // Every sub-item gets the flag, not only the shown one, so switching keeps their states in
    // step.
    if (_subItems)
        for (VXObject* object : *_subItems)
            if (auto* item = dynamic_cast<VXMenuItem*>(object)) item->setIsEnabled(enabled);
}
