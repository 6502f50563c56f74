#pragma once
// A menu item showing a text label (any node adopting VXLabelProtocol and VXRGBAProtocol,
// held as the item's child): it zooms to 1.2 times its scale while pressed and its label
// turns grey while disabled. Main thread only.

// Vexel
#include "engine/menus/VXMenuItem.h"

/// The tag of the zoom action run while an item is pressed.
inline constexpr int64_t kVXZoomActionTag = 0xC0C05002;

class VXMenuItemLabel : public VXMenuItem {
    VX_CLASS(VXMenuItemLabel)

public:
    static VXMenuItemLabel* itemWithLabel(VXNode* label);
    static VXMenuItemLabel* itemWithLabel(VXNode* label, VXObject* target, VXSelector<VXObject*> selector);
    static VXMenuItemLabel* itemWithLabel(VXNode* label, VXMenuItemBlock block);
    bool initWithLabel(VXNode* label, VXObject* target, VXSelector<VXObject*> selector);
    bool initWithLabel(VXNode* label, VXMenuItemBlock block);

    /// Replaces the label (the old one removed with clean-up); the item takes its size.
    void setLabel(VXNode* label);
    VXNode* label() const { return _label.get(); }
    /// The label's text; the item takes the label's new size.
    void setString(const std::string& string);

    /// Zooms to 1.2 × the scale it had before the press (only when enabled).
    void selected() override;
    /// Zooms back (only when enabled).
    void unselected() override;
    /// Stops the zoom at the original scale, then the base activation (only when enabled).
    void activate() override;
    /// Greys the label while disabled, restoring its own colour when enabled again.
    void setIsEnabled(bool enabled) override;

    _vxColor3B disabledColor() const { return _disabledColor; }
    void setDisabledColor(_vxColor3B color) { _disabledColor = color; }

protected:
    VXMenuItemLabel() = default;
    ~VXMenuItemLabel() override;

    Ref<VXNode> _label;
    _vxColor3B _colorBackup = vxWHITE;
    _vxColor3B _disabledColor{126, 126, 126};
    float _originalScale = 1;

private:
    void runZoom(float scale);
};
