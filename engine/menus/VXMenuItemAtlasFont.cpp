/*
 * Builds menu items whose look is a character-map label. Each itemWithString form goes through
 * vxCreate into initWithString. The plain form passes an empty block, and the target form
 * initialises with an empty block and then installs the target through withTarget. The block form
 * checks the tile size, makes the label and hands it with the block to initWithLabel.
 */
#include "engine/menus/VXMenuItemAtlasFont.h"

// Vexel
#include "engine/graphics/VXLabelAtlas.h"

VXMenuItemAtlasFont* VXMenuItemAtlasFont::itemWithString(const std::string& string, const std::string& charMapFile,
                                                         int32_t itemWidth, int32_t itemHeight, char startCharMap) {
    // No target and no block are given, so the item has no activation.
    return itemWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, VXMenuItemBlock());
}

VXMenuItemAtlasFont* VXMenuItemAtlasFont::itemWithString(const std::string& string, const std::string& charMapFile,
                                                         int32_t itemWidth, int32_t itemHeight, char startCharMap,
                                                         VXObject* target, VXSelector<VXObject*> selector) {
    return vxCreate<VXMenuItemAtlasFont>([&](VXMenuItemAtlasFont& item) {
        return item.initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, target, selector);
    });
}

VXMenuItemAtlasFont* VXMenuItemAtlasFont::itemWithString(const std::string& string, const std::string& charMapFile,
                                                         int32_t itemWidth, int32_t itemHeight, char startCharMap,
                                                         VXMenuItemBlock block) {
    return vxCreate<VXMenuItemAtlasFont>([&](VXMenuItemAtlasFont& item) {
        return item.initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block));
    });
}

bool VXMenuItemAtlasFont::initWithString(const std::string& string, const std::string& charMapFile, int32_t itemWidth,
                                         int32_t itemHeight, char startCharMap, VXObject* target,
                                         VXSelector<VXObject*> selector) {
    // withTarget installs the target only when the label item was built, so a failed
    // initialisation simply returns false.
    return withTarget(initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap, VXMenuItemBlock()),
                      target, selector);
}

bool VXMenuItemAtlasFont::initWithString(const std::string& string, const std::string& charMapFile, int32_t itemWidth,
                                         int32_t itemHeight, char startCharMap, VXMenuItemBlock block) {
    // Negative sizes would wrap to huge unsigned tile sizes.
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    VXLabelAtlas* label = VXLabelAtlas::labelWithString(string, charMapFile, uint64_t(itemWidth), uint64_t(itemHeight),
                                                        uint64_t(static_cast<unsigned char>(startCharMap)));
    // A null label fails the initialisation before initWithLabel is called.
    return label && initWithLabel(label, std::move(block));
}
