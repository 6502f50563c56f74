#pragma once
// A layer filled with one colour (a triangle strip of its four corners, one colour per
// corner so that VXLayerGradient can shade them).

// Vexel
#include "engine/runtime/VXBlendProtocol.h"
#include "engine/runtime/VXLayerRGBA.h"

class VXLayerColor : public VXLayerRGBA, public VXBlendProtocol {
    VX_CLASS(VXLayerColor)

public:
    static VXLayerColor* layerWithColor(_vxColor4B color, float width, float height);
    /// Window-sized.
    static VXLayerColor* layerWithColor(_vxColor4B color);
    static VXLayerColor* node() { return vxCreate<VXLayerColor>(); }
    bool initWithColor(_vxColor4B color, float width, float height);
    bool initWithColor(_vxColor4B color);
    /// Transparent black, window-sized.
    bool init() override;

    void setContentSize(CGSize size) override;
    void changeWidth(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);
    void setColor(_vxColor3B color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(_vxColor3B parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    _vxBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(_vxBlendFunc blend) override { _blendFunc = blend; }
    void draw() override;

    /// Corner colours in the order (0, 0), (w, 0), (0, h), (w, h).
    const _vxColor4F* squareColors() const { return _squareColors; }
    const _vxVertex2F* squareVertices() const { return _squareVertices; }

protected:
    VXLayerColor() = default;
    /// Sets the corner colours from the displayed colour and opacity.
    virtual void updateColor();

    _vxVertex2F _squareVertices[4];
    _vxColor4F _squareColors[4];
    _vxBlendFunc _blendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
};
