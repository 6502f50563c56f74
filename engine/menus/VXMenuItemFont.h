#pragma once
// A label item whose label is a TTF label, made with a font name and size that default to
// class-wide values (32 points, "Marker Felt"); changing the item's font or size makes a
// new label with the same text. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/menus/VXMenuItemLabel.h"

class VXMenuItemFont : public VXMenuItemLabel {
    VX_CLASS(VXMenuItemFont)

public:
    /// The class-wide defaults used by the items made after a change.
    static void setFontSize(uint64_t size);
    static uint64_t fontSize();
    static void setFontName(const std::string& name);
    static std::string fontName();

    static VXMenuItemFont* itemWithString(const std::string& string);
    static VXMenuItemFont* itemWithString(const std::string& string, VXObject* target, VXSelector<VXObject*> selector);
    static VXMenuItemFont* itemWithString(const std::string& string, VXMenuItemBlock block);
    bool initWithString(const std::string& string, VXObject* target, VXSelector<VXObject*> selector);
    /// False when the label cannot be made.
    bool initWithString(const std::string& string, VXMenuItemBlock block);

    /// This item's size and font: a new label with the same text.
    void setItemFontSize(uint64_t size);
    uint64_t itemFontSize() const { return _fontSize; }
    void setItemFontName(const std::string& name);
    const std::string& itemFontName() const { return _fontName; }

    // Older names.
    static VXMenuItemFont* itemFromString(const std::string& string) { return itemWithString(string); }
    static VXMenuItemFont* itemFromString(const std::string& string, VXObject* target, VXSelector<VXObject*> selector) {
        return itemWithString(string, target, selector);
    }
    static VXMenuItemFont* itemFromString(const std::string& string, VXMenuItemBlock block) {
        return itemWithString(string, std::move(block));
    }
    bool initFromString(const std::string& string, VXObject* target, VXSelector<VXObject*> selector) {
        return initWithString(string, target, selector);
    }
    bool initFromString(const std::string& string, VXMenuItemBlock block) {
        return initWithString(string, std::move(block));
    }

protected:
    VXMenuItemFont() = default;

    uint64_t _fontSize = 0;
    std::string _fontName;

private:
    /// A new label of the current text in _fontName at _fontSize.
    void recreateLabel();
};
