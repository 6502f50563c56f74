/*
 * Implements the label item. Setup installs the label as a child, and press handling runs a tagged
 * scale action that unselected and activate stop. The scale in force before a press is kept in
 * _originalScale, so each release or activation returns to it. Enabling and disabling swap the
 * label's colour with a saved copy.
 */
#include "engine/menus/VXMenuItemLabel.h"

// Vexel
#include "engine/actions/VXScaleTo.h"
#include "engine/graphics/VXLabelProtocol.h"
#include "engine/runtime/VXRGBAProtocol.h"

VXMenuItemLabel::~VXMenuItemLabel() = default;

VXMenuItemLabel* VXMenuItemLabel::itemWithLabel(VXNode* label) { return itemWithLabel(label, VXMenuItemBlock()); }

VXMenuItemLabel* VXMenuItemLabel::itemWithLabel(VXNode* label, VXObject* target, VXSelector<VXObject*> selector) {
    return vxCreate<VXMenuItemLabel>([&](VXMenuItemLabel& item) { return item.initWithLabel(label, target, selector); });
}

VXMenuItemLabel* VXMenuItemLabel::itemWithLabel(VXNode* label, VXMenuItemBlock block) {
    return vxCreate<VXMenuItemLabel>([&](VXMenuItemLabel& item) { return item.initWithLabel(label, std::move(block)); });
}

bool VXMenuItemLabel::initWithLabel(VXNode* label, VXObject* target, VXSelector<VXObject*> selector) {
    return withTarget(initWithLabel(label, VXMenuItemBlock()), target, selector);
}

bool VXMenuItemLabel::initWithLabel(VXNode* label, VXMenuItemBlock block) {
    // If the base setup fails, no label is attached and false is returned.
    if (!initWithBlock(std::move(block))) return false;
    _originalScale = 1;
    _colorBackup = vxWHITE;
    setDisabledColor({126, 126, 126});
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void VXMenuItemLabel::setLabel(VXNode* label) {
    if (label == _label.get()) return;
    if (_label) removeChild(_label.get(), true);
    _label = label;
    if (!label) return;
    addChild(label);
    // Anchoring at (0,0) puts the label's corner on the item's origin, so it covers the content
    // size taken on the next line.
    label->setAnchorPoint({0, 0});
    setContentSize(label->contentSize());
}

void VXMenuItemLabel::setString(const std::string& string) {
    // Labels not adopting VXLabelProtocol are left untouched, and so is the item's size.
    auto* text = dynamic_cast<VXLabelProtocol*>(_label.get());
    if (!text) return;
    text->setString(string);
    setContentSize(_label->contentSize());
}

void VXMenuItemLabel::runZoom(float scale) {
    VXAction* zoom = VXScaleTo::actionWithDuration(0.1f, scale);
    // The tag lets selected and unselected find or stop this zoom without touching other actions.
    zoom->setTag(kVXZoomActionTag);
    runAction(zoom);
}

void VXMenuItemLabel::selected() {
    if (!_isEnabled) return;
    VXMenuItem::selected();
    // A second press during the zoom starts again from the scale before the first press.
    if (VXAction* zoom = getActionByTag(kVXZoomActionTag))
        stopAction(zoom);
    else
        _originalScale = scale();
    // From scale 1.0 the target is 1.2. A second press that catches the zoom at 1.1 still aims at
    // 1.2, not 1.32.
    runZoom(_originalScale * 1.2f);
}

void VXMenuItemLabel::unselected() {
    if (!_isEnabled) return;
    VXMenuItem::unselected();
    stopActionByTag(kVXZoomActionTag);
    runZoom(_originalScale);
}

void VXMenuItemLabel::activate() {
    if (!_isEnabled) return;
    // Every action stops, not only the zoom, and the scale snaps back before the base activation.
    stopAllActions();
    setScale(_originalScale);
    VXMenuItem::activate();
}

void VXMenuItemLabel::setIsEnabled(bool enabled) {
    // The colour changes only on a real change of state, so disabling twice does not save the grey
    // as the colour to restore.
    if (enabled != _isEnabled) {
        if (auto* rgba = dynamic_cast<VXRGBAProtocol*>(_label.get())) {
            if (enabled) {
                rgba->setColor(_colorBackup);
            } else {
                _colorBackup = rgba->color();
                rgba->setColor(_disabledColor);
            }
        }
    }
    VXMenuItem::setIsEnabled(enabled);
}
