/*
 * Builds a labelled image button: onClickImage removes what an earlier call made, adds a tappable
 * sprite-frame image and keeps its menu, then makes a label from the stored settings and fits it
 * inside the image's drawn width. updateLabel and resize refit the label through fitLabel.
 * shareLabelScale gives the labels of all the buttons in a node tree one scale.
 */
#include "game/ui/Button.h"

// STD
#include <vector>

// Vexel
#include "engine/base/VXArray.h"
#include "engine/graphics/VXLabelTTF.h"
#include "engine/graphics/VXSprite.h"
#include "engine/menus/VXMenu.h"
#include "engine/menus/VXMenuItemSprite.h"

// Glintor
#include "game/ui/LabelFit.h"
#include "game/ui/TappableImage.h"

Button::Button() = default;
Button::~Button() = default;

void Button::onClickImage(const std::string& image, const std::string& label, VXMenuItemBlock block) {
    if (_menu) removeChild(_menu.get(), true);
    if (_label) removeChild(_label.get(), true);
    _menu = nullptr;
    _label = nullptr;
    _item = addTappableImage(this, [&] { return VXSprite::spriteWithSpriteFrameName(image); }, std::move(block));
    // The item's parent is the menu addTappableImage made; keeping it lets a later call remove the
    // old menu.
    if (_item) _menu = static_cast<VXMenu*>(_item->parent());
    // This reads the settings as they are now, so setFont, setFontSize, setColor and
    // setLabelOffset must be called first.
    _label = VXLabelTTF::labelWithString(label, _font, _fontSize);
    if (!_label) return;
    _label->setColor(_color);
    _label->setPosition(_labelOffset);
    // With an image 200 points wide at scale 1, fitLabelInside leaves 180 points for the text.
    fitLabel();
    addChild(_label.get());
}

void Button::updateLabel(const std::string& text) {
    if (!_label) return;
    _label->setString(text);
    fitLabel();
}

void Button::resize(int32_t fontSize, float imageScale) {
    _fontSize = fontSize;
    // The image is scaled before the refit, so fitLabel measures its new drawn width.
    if (_item) _item->setScale(imageScale);
    if (!_label) return;
    _label->setFontSize(float(fontSize));
    fitLabel();
}

void Button::fitLabel() {
    if (!_item || !_label) return;
    fitLabelInside(_label.get(), _item->contentSize().width * _item->scaleX());
}

namespace {
/// The labels with a text of the buttons at or below node.
void collectButtonLabels(VXNode* node, std::vector<VXNode*>& labels) {
    if (auto* button = dynamic_cast<Button*>(node); button && button->label() && !button->label()->string().empty())
        labels.push_back(button->label());
    if (VXArray* children = node->children())
        for (VXObject* child : *children) collectButtonLabels(static_cast<VXNode*>(child), labels);
}
}  // namespace

void Button::shareLabelScale(VXNode* group) {
    if (!group) return;
    std::vector<VXNode*> labels;
    collectButtonLabels(group, labels);
    shareSmallestScale(labels);
}

void Button::isEnable() {
    if (_isEnable) return;
    _isEnable = true;
    if (_item) _item->setIsEnabled(true);
    if (_label) _label->setOpacity(255);
}

void Button::isDisable() {
    if (!_isEnable) return;
    _isEnable = false;
    if (_item) {
        _item->setIsEnabled(false);
        _item->setOpacity(80);
    }
    if (_label) _label->setOpacity(80);
}
