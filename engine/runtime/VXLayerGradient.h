#pragma once
// A layer shaded linearly from its colour (start) to an end colour along a vector.
// Compressed interpolation stretches diagonal gradients to reach the corners.

// Vexel
#include "engine/runtime/VXLayerColor.h"

class VXLayerGradient : public VXLayerColor {
    VX_CLASS(VXLayerGradient)

public:
    /// Along (0, -1): start at the top, end at the bottom.
    static VXLayerGradient* layerWithColor(_vxColor4B start, _vxColor4B end);
    static VXLayerGradient* layerWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector);
    static VXLayerGradient* node() { return vxCreate<VXLayerGradient>(); }
    bool initWithColor(_vxColor4B start, _vxColor4B end);
    bool initWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector);
    /// Opaque black to opaque black.
    bool init() override;

    _vxColor3B startColor() const { return color(); }
    void setStartColor(_vxColor3B color) { setColor(color); }
    _vxColor3B endColor() const { return _endColor; }
    void setEndColor(_vxColor3B color);
    uint8_t startOpacity() const { return _startOpacity; }
    void setStartOpacity(uint8_t opacity);
    uint8_t endOpacity() const { return _endOpacity; }
    void setEndOpacity(uint8_t opacity);
    CGPoint vector() const { return _vector; }
    void setVector(CGPoint vector);
    bool compressedInterpolation() const { return _compressedInterpolation; }
    void setCompressedInterpolation(bool compressed);

protected:
    VXLayerGradient() = default;
    void updateColor() override;

private:
    _vxColor3B _endColor;
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
    CGPoint _vector{0, -1};
    bool _compressedInterpolation = true;
};
