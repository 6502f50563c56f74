/*
 * Shades the colour layer's four corners between a start colour (the layer's own colour) and an
 * end colour along a direction vector, and GL interpolates between them across the rectangle. Each
 * setter stores its field and recomputes the corners through the overridden updateColor, which
 * starts from the base's solid fill.
 */
#include "engine/runtime/VXLayerGradient.h"

// STD
#include <cmath>

VXLayerGradient* VXLayerGradient::layerWithColor(_vxColor4B start, _vxColor4B end) {
    return vxCreate<VXLayerGradient>([&](VXLayerGradient& layer) { return layer.initWithColor(start, end); });
}

VXLayerGradient* VXLayerGradient::layerWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector) {
    return vxCreate<VXLayerGradient>([&](VXLayerGradient& layer) { return layer.initWithColor(start, end, vector); });
}

bool VXLayerGradient::init() { return initWithColor({0, 0, 0, 255}, {0, 0, 0, 255}); }

bool VXLayerGradient::initWithColor(_vxColor4B start, _vxColor4B end) { return initWithColor(start, end, {0, -1}); }

bool VXLayerGradient::initWithColor(_vxColor4B start, _vxColor4B end, CGPoint vector) {
    // These fields are set before the base init because that init calls the overridden
    // updateColor, which reads them. The start alpha is kept in _startOpacity, and the base gets
    // 255, so the layer's own opacity starts full.
    _endColor = {end.r, end.g, end.b};
    _endOpacity = end.a;
    _startOpacity = start.a;
    _vector = vector;
    _compressedInterpolation = true;
    return VXLayerColor::initWithColor(_vxColor4B{start.r, start.g, start.b, 255});
}

void VXLayerGradient::updateColor() {
    VXLayerColor::updateColor();
    const float h = std::hypot(static_cast<float>(_vector.x), static_cast<float>(_vector.y));
    if (h == 0) return;  // no direction: the layer stays solid

    const float c = 1.4142135f;
    float ux = static_cast<float>(_vector.x) / h;
    float uy = static_cast<float>(_vector.y) / h;
    if (_compressedInterpolation) {
        // Diagonal gradients reach the corners too.
        const float k = 1.0f / (std::fabs(ux) + std::fabs(uy)) * c;
        ux *= k;
        uy *= k;
    }
    const float opacity = _displayedOpacity / 255.0f;
    // Both alphas are scaled by the displayed opacity: start opacity 128 under full opacity gives
    // 0.502.
    const _vxColor4F s{_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                       _startOpacity * opacity / 255.0f};
    const _vxColor4F e{_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, _endOpacity * opacity / 255.0f};
    // Corners (0, 0), (w, 0), (0, h), (w, h).
    const float t[4] = {(c + ux + uy) / (2 * c), (c - ux + uy) / (2 * c), (c + ux - uy) / (2 * c),
                        (c - ux - uy) / (2 * c)};
    for (int i = 0; i < 4; ++i) {
        _squareColors[i] = {e.r + (s.r - e.r) * t[i], e.g + (s.g - e.g) * t[i], e.b + (s.b - e.b) * t[i],
                            e.a + (s.a - e.a) * t[i]};
    }
}

void VXLayerGradient::setEndColor(_vxColor3B color) {
    _endColor = color;
    updateColor();
}

void VXLayerGradient::setStartOpacity(uint8_t opacity) {
    _startOpacity = opacity;
    updateColor();
}

void VXLayerGradient::setEndOpacity(uint8_t opacity) {
    _endOpacity = opacity;
    updateColor();
}

void VXLayerGradient::setVector(CGPoint vector) {
    _vector = vector;
    updateColor();
}

void VXLayerGradient::setCompressedInterpolation(bool compressed) {
    _compressedInterpolation = compressed;
    updateColor();
}
