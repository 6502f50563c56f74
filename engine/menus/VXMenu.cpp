/*
 * Implements the menu's touch tracking and its item layouts. vxTouchBegan starts tracking only
 * while the state is waiting, so a menu tracks one touch at a time. vxTouchMoved swaps the
 * selected item as the finger crosses items, and vxTouchEnded or vxTouchCancelled end tracking;
 * vxTouchEnded also activates the item last under the finger. removeChild,
 * removeAllChildrenWithCleanup and onExit clear the non-owning selected pointer so it never
 * outlives its child. The grid layouts make two passes over the sorted children: the first sizes
 * rows or columns and checks the counts, and the second places the items.
 */
#include "engine/menus/VXMenu.h"

// STD
#include <algorithm>
#include <string>

// Vexel
#include "engine/menus/VXMenuItem.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXException.h"
#include "engine/runtime/VXTouchDispatcher.h"

namespace {

/// counts[index], or VXException when the list has run out: reading past it would place
/// items from whatever follows it in memory.
uint64_t countAt(const std::vector<uint64_t>& counts, uint64_t index, const char* operation) {
    if (index >= counts.size())
        throw VXException("NSRangeException", std::string(operation) + ": " + std::to_string(counts.size()) +
                                                  " counts are too few for the menu's items");
    return counts[index];
}

/// Truncation of a size to the unsigned whole points the grid layouts add up.
uint64_t wholePoints(double value) { return value > 0 ? uint64_t(value) : 0; }

}  // namespace

VXMenu* VXMenu::menuWithArray(VXArray* items) {
    return vxCreate<VXMenu>([&](VXMenu& menu) { return menu.initWithArray(items); });
}

VXMenu* VXMenu::menuWithItems(std::initializer_list<VXMenuItem*> items) {
    Ref<VXArray> array = vxNew<VXArray>();
    // nullptr entries are skipped rather than added.
    for (VXMenuItem* item : items)
        if (item) array->addObject(item);
    return menuWithArray(array.get());
}

bool VXMenu::init() { return initWithArray(nullptr); }

bool VXMenu::initWithArray(VXArray* items) {
    if (!VXLayerRGBA::init()) return false;
    setTouchPriority(kVXMenuHandlerPriority);
    setTouchMode(kVXTouchesOneByOne);
    setTouchEnabled(true);
    _enabled = true;
    // The window has no status bar here, so the menu sits at the window's centre.
    const CGSize window = VXDirector::sharedDirector()->winSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5, 0.5});
    setContentSize(window);
    setPosition({window.width / 2, window.height / 2});
    if (items) {
        int64_t z = 0;
        // Objects that are not menu items are skipped without using up a z value, so the items
        // keep consecutive z orders 0, 1, 2 and so on.
        for (VXObject* object : *items)
            if (auto* item = dynamic_cast<VXMenuItem*>(object)) addChild(item, z++);
    }
    _selectedItem = nullptr;
    _state = kVXMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void VXMenu::stopTracking() {
    // _selectedItem is only unselected, not cleared, because vxTouchEnded still needs it to
    // activate after tracking stops.
    if (_selectedItem) _selectedItem->unselected();
    _state = kVXMenuStateWaiting;
}

void VXMenu::onExit() {
    // Leaving the stage mid-touch unselects the item and drops it, so a later touch starts from a
    // waiting state.
    if (_state == kVXMenuStateTrackingTouch) {
        stopTracking();
        _selectedItem = nullptr;
    }
    VXLayerRGBA::onExit();
}

void VXMenu::removeChild(VXNode* child, bool cleanup) {
    // The menu holds no reference to the selected item, so the pointer is dropped before the base
    // class can release the child.
    if (child && child == _selectedItem) _selectedItem = nullptr;
    VXLayerRGBA::removeChild(child, cleanup);
}

void VXMenu::removeAllChildrenWithCleanup(bool cleanup) {
    _selectedItem = nullptr;
    VXLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void VXMenu::setHandlerPriority(int64_t priority) {
    if (VXTouchDispatcher* dispatcher = VXDirector::sharedDirector()->touchDispatcher())
        dispatcher->setPriorityForDelegate(priority, this);
}

VXMenuItem* VXMenu::itemForTouch(const platform::Touch* touch) {
    if (!touch || !_children) return nullptr;
    const CGPoint location = VXDirector::sharedDirector()->convertToGL(touch->locationInView());
    // Sorting first makes the hit order follow the children order, the same order the layouts use.
    sortAllChildren();
    for (VXObject* object : *_children) {
        auto* item = dynamic_cast<VXMenuItem*>(object);
        if (!item || !item->visible() || !item->isEnabled()) continue;
        // The touch point is converted into each item's own node space. This way the default
        // active area (0, 0, width, height) matches the item's content whatever its position,
        // scale or parent.
        if (CGRectContainsPoint(item->activeArea(), item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

bool VXMenu::isVisibleToRoot() const {
    for (const VXNode* node = this; node; node = node->parent())
        if (!node->visible()) return false;
    return true;
}

bool VXMenu::vxTouchBegan(platform::Touch* touch, const platform::TouchEvent*) {
    // Returning false leaves the touch unclaimed. A second touch during tracking, a disabled menu
    // and a hidden ancestor all decline.
    if (_state != kVXMenuStateWaiting || !_enabled || !isVisibleToRoot()) return false;
    _selectedItem = itemForTouch(touch);
    // A touch that begins between items is not claimed, so the menu ignores its later moves and
    // end.
    if (!_selectedItem) return false;
    _selectedItem->selected();
    _state = kVXMenuStateTrackingTouch;
    return true;
}

void VXMenu::vxTouchMoved(platform::Touch* touch, const platform::TouchEvent*) {
    if (_state != kVXMenuStateTrackingTouch) return;
    VXMenuItem* current = itemForTouch(touch);
    // Staying on the same item, or on no item, changes nothing. Moving off every item leaves no
    // selection, so lifting there activates nothing.
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void VXMenu::vxTouchEnded(platform::Touch*, const platform::TouchEvent*) {
    if (_state != kVXMenuStateTrackingTouch) return;
    // Tracking stops and the item is unselected before the activation runs, so a block that
    // reaches this menu finds it already waiting.
    stopTracking();
    // The activation may remove the item or the menu: keep both until it returns.
    if (Ref<VXMenuItem> item = _selectedItem) {
        Ref<VXMenu> keep(this);
        item->activate();
    }
}

void VXMenu::vxTouchCancelled(platform::Touch*, const platform::TouchEvent*) {
    if (_state != kVXMenuStateTrackingTouch) return;
    stopTracking();
}

void VXMenu::alignItemsVerticallyWithPadding(float padding) { alignItemsInLine(padding, true); }

void VXMenu::alignItemsHorizontallyWithPadding(float padding) { alignItemsInLine(padding, false); }

void VXMenu::alignItemsInLine(float padding, bool vertical) {
    if (!_children) return;
    sortAllChildren();
    auto extent = [vertical](VXNode* item) {
        return vertical ? item->contentSize().height * item->scaleY() : item->contentSize().width * item->scaleX();
    };
    // total starts at minus one padding because n items have only n-1 gaps. Heights 20, 30 and 40
    // with padding 5 give -5 + 25 + 35 + 45 = 100.
    float total = -padding;
    for (VXObject* object : *_children) total += extent(static_cast<VXNode*>(object)) + padding;
    // A column runs down from the top, a row right from the left, both centred on the origin.
    const float direction = vertical ? -1 : 1;
    // For that column, at starts at 50, the top edge. The centres come out at 40, 10 and -30, and
    // the last item's bottom lands at -50.
    float at = -direction * total / 2.0f;
    for (VXObject* object : *_children) {
        auto* item = static_cast<VXNode*>(object);
        const double size = extent(item);
        const double centre = at + direction * size / 2.0f;
        item->setPosition(vertical ? CGPoint{0, centre} : CGPoint{centre, 0});
        at += direction * (size + padding);
    }
}

void VXMenu::alignItemsInColumnsWithArray(const std::vector<uint64_t>& columns) {
    if (!_children) return;
    sortAllChildren();
    // Rows are separated by 5 points, so the total starts at -5 for the gap the first row does not
    // have.
    int64_t height = -5;
    uint64_t row = 0, rowHeight = 0, occupied = 0;
    for (VXObject* object : *_children) {
        // The count is looked up for every item, so a list too short for the items throws here,
        // before any item moves.
        const uint64_t inRow = countAt(columns, row, "alignItemsInColumns");
        rowHeight = std::max(rowHeight, wholePoints(static_cast<VXNode*>(object)->contentSize().height));
        // A row closes once it holds its count; a count of 0 closes after one item, the same as 1.
        if (++occupied >= inRow) {
            height += int64_t(rowHeight) + 5;
            occupied = rowHeight = 0;
            ++row;
        }
    }

    const double windowWidth = VXDirector::sharedDirector()->winSize().width;
    // The grid's top is half its height above the origin; each row then steps down by its tallest
    // item plus 5.
    int64_t y = height / 2;
    uint64_t inRow = 0;
    double w = 0, x = 0;
    // The second pass counts afresh. Carrying over what a short last row left in the counter
    // would end the first row early and could walk past the list; starting at zero lays the items
    // out as the counts say and ignores counts beyond the items.
    row = rowHeight = occupied = 0;
    for (VXObject* object : *_children) {
        auto* item = static_cast<VXNode*>(object);
        if (inRow == 0) {
            // Indexing directly stays in range because this pass advances row exactly as the first
            // pass did, and that pass checked every index through countAt.
            inRow = columns[row];
            // A row of n items splits the window width into n+1 equal gaps. For 3 items in a
            // 480-wide window, x goes 120, 240, 360, which places them at -120, 0 and 120 from the
            // menu's origin.
            w = windowWidth / double(inRow + 1);
            x = w;
        }
        const double itemHeight = item->contentSize().height;
        item->setPosition({x - windowWidth / 2, double(y) - itemHeight / 2});
        x += w;
        rowHeight = std::max(rowHeight, wholePoints(itemHeight));
        if (++occupied >= inRow) {
            y -= int64_t(rowHeight) + 5;
            occupied = inRow = rowHeight = 0;
            ++row;
        }
    }
}

void VXMenu::alignItemsInRowsWithArray(const std::vector<uint64_t>& rows) {
    if (!_children) return;
    sortAllChildren();
    // Widths and heights of the columns, the last one recorded even when it is not full.
    std::vector<uint64_t> columnWidths;
    std::vector<int64_t> columnHeights;
    // Columns are separated by 10 points in the total width, so width starts at -10. Each column
    // height starts at -5 for the gap above its first item.
    int64_t width = -10, columnHeight = -5;
    uint64_t column = 0, columnWidth = 0, occupied = 0;
    for (VXObject* object : *_children) {
        auto* item = static_cast<VXNode*>(object);
        const uint64_t inColumn = countAt(rows, column, "alignItemsInRows");
        columnWidth = std::max(columnWidth, wholePoints(item->contentSize().width));
        columnHeight = int64_t(double(columnHeight) + item->contentSize().height + 5);
        if (++occupied >= inColumn) {
            columnWidths.push_back(columnWidth);
            columnHeights.push_back(columnHeight);
            width += int64_t(columnWidth) + 10;
            columnHeight = -5;
            occupied = columnWidth = 0;
            ++column;
        }
    }
    // A last column cut short by the items running out is still recorded, so the second pass can
    // index columnWidths and columnHeights for it.
    if (occupied > 0) {
        columnWidths.push_back(columnWidth);
        columnHeights.push_back(columnHeight);
    }

    const double windowHeight = VXDirector::sharedDirector()->winSize().height;
    int64_t x = -width / 2;
    double y = 0;
    uint64_t inColumn = 0;
    // Counted afresh, as in alignItemsInColumnsWithArray and for the same reason.
    column = columnWidth = occupied = 0;
    for (VXObject* object : *_children) {
        auto* item = static_cast<VXNode*>(object);
        if (inColumn == 0) {
            inColumn = rows[column];
            // Each column is centred vertically on its own height. Adding windowHeight here and
            // subtracting windowHeight / 2 when placing puts the first item at half the column's
            // height above the origin.
            y = (double(columnHeights[column]) + windowHeight) / 2;
        }
        // Items are centred horizontally on their column's recorded width, measured from the
        // grid's left edge at -width / 2.
        item->setPosition({double(x + int64_t(columnWidths[column] / 2)), y - windowHeight / 2});
        y -= item->contentSize().height + 10;
        columnWidth = std::max(columnWidth, wholePoints(item->contentSize().width));
        if (++occupied >= inColumn) {
            x += int64_t(columnWidth) + 5;
            occupied = inColumn = columnWidth = 0;
            ++column;
        }
    }
}
