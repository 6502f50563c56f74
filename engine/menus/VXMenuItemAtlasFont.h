/*
 * Declares a label item whose text is drawn from a character-map image, with three creation forms:
 * no action, a target with a selector, or a block. Each form has a matching init. A set of
 * older-named static and init functions forwards to them with the same arguments. Items are made
 * through the static functions, because the constructor is protected.
 */
#pragma once
// A label item whose label is a character-map label (VXLabelAtlas). Main thread only.

// STD
#include <string>

// Vexel
#include "engine/menus/VXMenuItemLabel.h"

class VXMenuItemAtlasFont : public VXMenuItemLabel {
    VX_CLASS(VXMenuItemAtlasFont)

public:
    /// charMapFile: the character-map image; item size in points; startCharMap: its first character.
    static VXMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               int32_t itemWidth, int32_t itemHeight, char startCharMap);
    // Takes a target and selector in place of a block, and hands them to the matching
    // initWithString.
    static VXMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               int32_t itemWidth, int32_t itemHeight, char startCharMap,
                                               VXObject* target, VXSelector<VXObject*> selector);
    // Takes the block by value, so callers may move it in rather than copy it.
    static VXMenuItemAtlasFont* itemWithString(const std::string& string, const std::string& charMapFile,
                                               int32_t itemWidth, int32_t itemHeight, char startCharMap,
                                               VXMenuItemBlock block);
    // Target-and-selector init. Like the block init below, its result reports whether the item was
    // set up.
    bool initWithString(const std::string& string, const std::string& charMapFile, int32_t itemWidth,
                        int32_t itemHeight, char startCharMap, VXObject* target, VXSelector<VXObject*> selector);
    /// False when the character map cannot be loaded.
    bool initWithString(const std::string& string, const std::string& charMapFile, int32_t itemWidth,
                        int32_t itemHeight, char startCharMap, VXMenuItemBlock block);

    // Older names.
    static VXMenuItemAtlasFont* itemFromString(const std::string& string, const std::string& charMapFile,
                                               int32_t itemWidth, int32_t itemHeight, char startCharMap) {
        // Each older name passes its arguments unchanged to its itemWithString or initWithString
        // counterpart, so behaviour changes belong in those.
        return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    }
    static VXMenuItemAtlasFont* itemFromString(const std::string& string, const std::string& charMapFile,
                                               int32_t itemWidth, int32_t itemHeight, char startCharMap,
                                               VXObject* target, VXSelector<VXObject*> selector) {
        return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, target, selector);
    }
    static VXMenuItemAtlasFont* itemFromString(const std::string& string, const std::string& charMapFile,
                                               int32_t itemWidth, int32_t itemHeight, char startCharMap,
                                               VXMenuItemBlock block) {
        // The block is moved on rather than copied, since this forwarder owns its by-value copy.
        return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block));
    }
    bool initFromString(const std::string& string, const std::string& charMapFile, int32_t itemWidth,
                        int32_t itemHeight, char startCharMap, VXObject* target, VXSelector<VXObject*> selector) {
        return initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, target, selector);
    }
    bool initFromString(const std::string& string, const std::string& charMapFile, int32_t itemWidth,
                        int32_t itemHeight, char startCharMap, VXMenuItemBlock block) {
        return initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block));
    }

protected:
    // Protected, so items are made only through the static functions or by subclasses.
    VXMenuItemAtlasFont() = default;
};
