/*
 * Keeps class-wide font defaults and builds items whose TTF label uses them. Each item copies the
 * defaults at init, so later changes to the defaults affect only items made afterwards. Changing
 * an item's own font or size rebuilds its label with the same text.
 */
#include "engine/menus/VXMenuItemFont.h"

// Vexel
#include "engine/graphics/VXLabelTTF.h"

namespace {

uint64_t defaultFontSize = 32;
// A function-local static is built on first use, so the name is ready even when it is read during
// other static initialisation.
std::string& defaultFontName() {
    static std::string name = "Marker Felt";
    return name;
}

}  // namespace

void VXMenuItemFont::setFontSize(uint64_t size) { defaultFontSize = size; }
uint64_t VXMenuItemFont::fontSize() { return defaultFontSize; }
void VXMenuItemFont::setFontName(const std::string& name) { defaultFontName() = name; }
std::string VXMenuItemFont::fontName() { return defaultFontName(); }

VXMenuItemFont* VXMenuItemFont::itemWithString(const std::string& string) {
    return itemWithString(string, VXMenuItemBlock());
}

VXMenuItemFont* VXMenuItemFont::itemWithString(const std::string& string, VXObject* target,
                                               VXSelector<VXObject*> selector) {
    return vxCreate<VXMenuItemFont>([&](VXMenuItemFont& item) { return item.initWithString(string, target, selector); });
}

VXMenuItemFont* VXMenuItemFont::itemWithString(const std::string& string, VXMenuItemBlock block) {
    return vxCreate<VXMenuItemFont>([&](VXMenuItemFont& item) { return item.initWithString(string, std::move(block)); });
}

bool VXMenuItemFont::initWithString(const std::string& string, VXObject* target, VXSelector<VXObject*> selector) {
    // Builds the block-less item first, then passes its success flag, target and selector to
    // withTarget.
    return withTarget(initWithString(string, VXMenuItemBlock()), target, selector);
}

bool VXMenuItemFont::initWithString(const std::string& string, VXMenuItemBlock block) {
    _fontName = defaultFontName();
    _fontSize = defaultFontSize;
    VXLabelTTF* label = VXLabelTTF::labelWithString(string, _fontName, double(_fontSize));
    // If the label cannot be made, this returns false before initWithLabel runs.
    return label && initWithLabel(label, std::move(block));
}

void VXMenuItemFont::setItemFontSize(uint64_t size) {
    _fontSize = size;
    recreateLabel();
}

void VXMenuItemFont::setItemFontName(const std::string& name) {
    _fontName = name;
    recreateLabel();
}

void VXMenuItemFont::recreateLabel() {
    // Labels not adopting VXLabelProtocol give empty text. If the new label cannot be made, the
    // old one stays in place.
    auto* current = dynamic_cast<VXLabelProtocol*>(_label.get());
    const std::string text = current ? current->string() : std::string();
    if (VXLabelTTF* label = VXLabelTTF::labelWithString(text, _fontName, double(_fontSize))) setLabel(label);
}
