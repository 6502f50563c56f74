#pragma once
// A layer of menu items that turns touches into selection and activation: a targeted,
// swallowing touch handler at priority -128 that claims a touch only when it begins on a
// visible, enabled item of a visible, enabled menu whose ancestors are all visible; the
// selection follows the finger from item to item and the item under the finger when it
// lifts is activated. Also places its items in a column, a row, or a grid of rows or columns.
//
// The items are the children (hit tests skip children that are not menu items); the order
// for hit testing and layout is the children order. The selected item is a plain reference
// to a child, cleared when that child is removed. Main thread only.

// STD
#include <cstdint>
#include <initializer_list>
#include <vector>

// Vexel
#include "engine/runtime/VXLayerRGBA.h"

class VXMenuItem;

enum VXMenuState : int32_t { kVXMenuStateWaiting = 0, kVXMenuStateTrackingTouch = 1 };

/// The menus' touch priority: before every default handler.
inline constexpr int64_t kVXMenuHandlerPriority = -128;
/// The padding of alignItemsVertically and alignItemsHorizontally, points.
inline constexpr float kVXDefaultPadding = 5;

class VXMenu : public VXLayerRGBA {
    VX_CLASS(VXMenu)

public:
    static VXMenu* menuWithArray(VXArray* items);
    static VXMenu* menuWithItems(std::initializer_list<VXMenuItem*> items);
    /// No items.
    bool init() override;
    /// Window-sized, centred, touches on at -128; items added with z 0, 1, 2… (items may be nullptr).
    bool initWithArray(VXArray* items);

    /// Unselects the item of a tracked touch.
    void onExit() override;
    /// Forgets the selected item when it is the child removed.
    void removeChild(VXNode* child, bool cleanup) override;
    using VXLayerRGBA::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// Moves this menu's handler to priority in the director's touch dispatcher.
    void setHandlerPriority(int64_t priority);

    /// The first visible, enabled item in children order whose active area holds the touch.
    VXMenuItem* itemForTouch(const platform::Touch* touch);

    // VXTouchOneByOneDelegate
    bool vxTouchBegan(platform::Touch* touch, const platform::TouchEvent* event) override;
    void vxTouchMoved(platform::Touch* touch, const platform::TouchEvent* event) override;
    void vxTouchEnded(platform::Touch* touch, const platform::TouchEvent* event) override;
    void vxTouchCancelled(platform::Touch* touch, const platform::TouchEvent* event) override;

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    int32_t state() const { return _state; }
    VXMenuItem* selectedItem() const { return _selectedItem; }

    // Layout, relative to the menu's origin; sizes are content sizes in points.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kVXDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kVXDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);
    /// Rows of items spread across the window width; columns[r] items in row r. Throws
    /// VXException when the counts run out before the items do.
    void alignItemsInColumns(std::initializer_list<uint64_t> columns) { alignItemsInColumnsWithArray(columns); }
    void alignItemsInColumnsWithArray(const std::vector<uint64_t>& columns);
    /// Columns of items side by side; rows[c] items in column c. Throws as above.
    void alignItemsInRows(std::initializer_list<uint64_t> rows) { alignItemsInRowsWithArray(rows); }
    void alignItemsInRowsWithArray(const std::vector<uint64_t>& rows);

protected:
    VXMenu() = default;

private:
    /// Menu and every ancestor visible.
    bool isVisibleToRoot() const;
    /// The items one after the other, centred on the menu's origin: a column or a row.
    void alignItemsInLine(float padding, bool vertical);
    /// Unselects the tracked item and goes back to waiting.
    void stopTracking();

    int32_t _state = kVXMenuStateWaiting;
    VXMenuItem* _selectedItem = nullptr;  // a child; cleared when it is removed
    bool _enabled = true;
};
