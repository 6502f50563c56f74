#pragma once
// The labelled image button of every menu and panel: an image from the sprite sheet that
// darkens while pressed and runs a block when tapped, with a text over it. The font, size,
// colour and label offset are set first; onClickImage then builds the button. The owner
// places it: the button's position is the image's centre. The text always fits inside the
// image (game/ui/LabelFit.h), whatever its language and length; the buttons of one menu or
// panel then share one label scale (shareLabelScale). Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/menus/VXMenuItem.h"
#include "engine/runtime/VXLayer.h"

class VXLabelTTF;
class VXMenu;
class VXMenuItemSprite;

class Button : public VXLayer {
    VX_CLASS(Button)

public:
    static Button* node() { return vxCreate<Button>(); }

    /// Builds the button from a sprite-frame name, a text and the block a tap runs; a second
    /// call replaces what the first built.
    void onClickImage(const std::string& image, const std::string& label, VXMenuItemBlock block);
    void updateLabel(const std::string& text);
    /// Resizes a built button: its image drawn at imageScale, its label at fontSize points.
    void resize(int32_t fontSize, float imageScale);
    /// When disabled: enabled again, label opaque (the image keeps its opacity).
    void isEnable();
    /// When enabled: taps ignored, image and label at opacity 80.
    void isDisable();
    bool enabled() const { return _isEnable; }
    /// Draws the labels of the buttons below group (a menu, a panel) at the smallest of their
    /// scales, so buttons shown together read at one size. A later updateLabel or resize fits
    /// that button's label on its own again.
    static void shareLabelScale(VXNode* group);

    VXMenuItemSprite* item() const { return _item; }
    VXLabelTTF* label() const { return _label.get(); }
    // Settings read by onClickImage.
    _vxColor3B color() const { return _color; }
    void setColor(_vxColor3B color) { _color = color; }
    const std::string& font() const { return _font; }
    void setFont(const std::string& font) { _font = font; }
    int32_t fontSize() const { return _fontSize; }
    void setFontSize(int32_t size) { _fontSize = size; }
    CGPoint labelOffset() const { return _labelOffset; }
    void setLabelOffset(CGPoint offset) { _labelOffset = offset; }

protected:
    // Out of line: the owned fields' classes are only forward-declared here.
    Button();
    ~Button() override;

private:
    /// Fits the label inside the image as it is drawn.
    void fitLabel();

    VXMenuItemSprite* _item = nullptr;  // owned by _menu
    Ref<VXLabelTTF> _label;
    CGPoint _labelOffset;
    std::string _font = "Helvetica";
    _vxColor3B _color{200, 200, 200};
    int32_t _fontSize = 18;
    bool _isEnable = true;
    Ref<VXMenu> _menu;
};
