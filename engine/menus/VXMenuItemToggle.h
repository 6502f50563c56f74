#pragma once
// A menu item that shows one of its sub-items at a time and moves to the next each time it
// is activated (the activation then sees the new index). The sub-items array is owned; the
// shown one is also the toggle's child. A toggle without sub-items, or an index beyond
// them, shows nothing and changes nothing; sub-items that are not menu items are left out.
// Main thread only.

// STD
#include <cstdint>
#include <initializer_list>

// Vexel
#include "engine/menus/VXMenuItem.h"

class VXMenuItemToggle : public VXMenuItem {
    VX_CLASS(VXMenuItemToggle)

public:
    static VXMenuItemToggle* itemWithTarget(VXObject* target, VXSelector<VXObject*> selector,
                                            std::initializer_list<VXMenuItem*> items);
    static VXMenuItemToggle* itemWithItems(VXArray* items);
    static VXMenuItemToggle* itemWithItems(VXArray* items, VXMenuItemBlock block);
    /// Shows the first sub-item.
    bool initWithItems(VXArray* items, VXMenuItemBlock block);

    /// Shows the sub-item at index; an index beyond the sub-items is ignored.
    void setSelectedIndex(uint64_t index);
    uint64_t selectedIndex() const { return _selectedIndex; }
    /// The sub-item at the selected index, or nullptr.
    VXMenuItem* selectedItem() const;
    VXMenuItem* currentItem() const { return _currentItem.get(); }
    void setCurrentItem(VXMenuItem* item) { _currentItem = item; }
    VXArray* subItems() const { return _subItems.get(); }
    void setSubItems(VXArray* items) { _subItems = items; }

    void selected() override;
    void unselected() override;
    /// Moves to the next sub-item, then the base activation (only when enabled).
    void activate() override;
    /// Also for every sub-item.
    void setIsEnabled(bool enabled) override;

protected:
    VXMenuItemToggle() = default;
    ~VXMenuItemToggle() override;

    uint64_t _selectedIndex = UINT64_MAX;
    Ref<VXArray> _subItems;
    // The child shown; held, so that removing it from outside leaves nothing dangling.
    Ref<VXMenuItem> _currentItem;
};
