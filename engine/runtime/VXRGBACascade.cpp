/*
 * Stores a node's own colour and opacity and derives the displayed values from them. The setters
 * keep the real value, take the parent's displayed value when that parent is RGBA and cascading
 * (white or 255 otherwise) and call the matching update method. The update methods mix the parent
 * value into the real one and call update on each RGBA child with the result, so the change
 * travels down the tree one level per call. A child that is not RGBA is skipped, and so are its
 * descendants.
 */
#include "engine/runtime/VXRGBACascade.h"

// STD
#include <cmath>

// Vexel
#include "engine/runtime/VXNode.h"

namespace {

// Scales own by parent/255 and rounds down. Parent 255 gives own unchanged; parent 128 with own
// 128 gives 16384/255 = 64.25, so 64.
uint8_t mix(uint8_t parent, uint8_t own) { return static_cast<uint8_t>(std::floor(parent * own / 255.0)); }

/// The parent's RGBA face, or nullptr when the parent does not adopt it.
VXRGBAProtocol* rgbaParent(VXNode* node) { return dynamic_cast<VXRGBAProtocol*>(node->parent()); }

template <class Step>
void forEachRGBAChild(VXNode* node, Step step) {
    VXArray* children = node->children();
    if (!children) return;
    for (uint64_t i = 0; i < children->count(); ++i) {
        // Non-RGBA children are skipped here.
        if (auto* child = dynamic_cast<VXRGBAProtocol*>(children->objectAtIndex(i))) step(child);
    }
}

}  // namespace

void VXRGBACascade::setOpacity(uint8_t opacity) {
    // With cascading off, the displayed value equals the real one, and the method returns before
    // reaching the children.
    _displayedOpacity = _realOpacity = opacity;
    if (!_cascadeOpacityEnabled) return;
    uint8_t parentOpacity = 255;
    VXRGBAProtocol* parent = rgbaParent(cascadeNode());
    // Both conditions are needed; otherwise 255 is used, and mix(255, own) leaves own as it is.
    if (parent && parent->isCascadeOpacityEnabled()) parentOpacity = parent->displayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void VXRGBACascade::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = mix(parentOpacity, _realOpacity);
    // Each child's update runs this same step, so the whole RGBA subtree is refreshed depth-first.
    if (!_cascadeOpacityEnabled && !_childrenAlwaysUpdated) return;
    forEachRGBAChild(cascadeNode(), [&](VXRGBAProtocol* child) { child->updateDisplayedOpacity(_displayedOpacity); });
}

void VXRGBACascade::setColor(_vxColor3B color) {
    _displayedColor = _realColor = color;
    if (!_cascadeColorEnabled) return;
    _vxColor3B parentColor = vxWHITE;
    VXRGBAProtocol* parent = rgbaParent(cascadeNode());
    if (parent && parent->isCascadeColorEnabled()) parentColor = parent->displayedColor();
    updateDisplayedColor(parentColor);
}

void VXRGBACascade::updateDisplayedColor(_vxColor3B parentColor) {
    // Parent (255, 128, 0) with own (200, 200, 200) gives (200, 100, 0), because 128*200/255 =
    // 100.4 rounds down to 100.
    _displayedColor = {mix(parentColor.r, _realColor.r), mix(parentColor.g, _realColor.g),
                       mix(parentColor.b, _realColor.b)};
    if (!_cascadeColorEnabled && !_childrenAlwaysUpdated) return;
    forEachRGBAChild(cascadeNode(), [&](VXRGBAProtocol* child) { child->updateDisplayedColor(_displayedColor); });
}
