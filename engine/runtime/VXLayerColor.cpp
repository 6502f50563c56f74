/*
 * Builds a rectangle filled with one colour and draws it as a GL triangle strip. The init chain
 * sets blend, colour and opacity, zeroes the corners, fills the per-corner colours through the
 * virtual updateColor, then sizes the vertices through setContentSize. Any change to the colour or
 * opacity, its own or cascaded from a parent, refills the corner colours that draw hands to GL.
 */
#include "engine/runtime/VXLayerColor.h"

// Vexel
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"

VXLayerColor* VXLayerColor::layerWithColor(_vxColor4B color, float width, float height) {
    return vxCreate<VXLayerColor>([&](VXLayerColor& layer) { return layer.initWithColor(color, width, height); });
}

VXLayerColor* VXLayerColor::layerWithColor(_vxColor4B color) {
    return vxCreate<VXLayerColor>([&](VXLayerColor& layer) { return layer.initWithColor(color); });
}

bool VXLayerColor::init() { return initWithColor({0, 0, 0, 0}); }

bool VXLayerColor::initWithColor(_vxColor4B color) {
    // The window size is read once here, at creation, and becomes the layer's content size.
    CGSize size = VXDirector::sharedDirector()->winSize();
    return initWithColor(color, static_cast<float>(size.width), static_cast<float>(size.height));
}

bool VXLayerColor::initWithColor(_vxColor4B color, float width, float height) {
    if (!VXLayer::init()) return false;
    _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    _displayedColor = _realColor = {color.r, color.g, color.b};
    _displayedOpacity = _realOpacity = color.a;
    // Corner 0 stays at the origin; setContentSize moves only corners 1 to 3.
    for (_vxVertex2F& vertex : _squareVertices) vertex = {0, 0};
    // This call is virtual, so a subclass fills its corners from its own fields, which must
    // already be set when this init runs.
    updateColor();
    setContentSize({width, height});
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionColor));
    return true;
}

void VXLayerColor::setContentSize(CGSize size) {
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    // Strip order (0,0), (w,0), (0,h), (w,h) makes triangles 0-1-2 and 1-2-3, which cover the
    // rectangle. For 100 by 50 that is (0,0), (100,0), (0,50), (100,50).
    _squareVertices[1] = {width, 0};
    _squareVertices[2] = {0, height};
    _squareVertices[3] = {width, height};
    VXLayerRGBA::setContentSize(size);
}

void VXLayerColor::changeWidth(float width, float height) { setContentSize({width, height}); }

void VXLayerColor::changeWidth(float width) { setContentSize({width, _contentSize.height}); }

void VXLayerColor::changeHeight(float height) { setContentSize({_contentSize.width, height}); }

void VXLayerColor::updateColor() {
    // Maps 0 to 255 channels onto 0 to 1, so red 128 gives 0.502. All four corners get the same
    // colour here.
    const _vxColor4F corner{_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                            _displayedOpacity / 255.0f};
    for (_vxColor4F& color : _squareColors) color = corner;
}

void VXLayerColor::setColor(_vxColor3B color) {
    VXLayerRGBA::setColor(color);
    updateColor();
}

void VXLayerColor::setOpacity(uint8_t opacity) {
    VXLayerRGBA::setOpacity(opacity);
    updateColor();
}

// A cascading parent changes the displayed values too, which the corners must follow.
void VXLayerColor::updateDisplayedColor(_vxColor3B parentColor) {
    VXLayerRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void VXLayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    VXLayerRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void VXLayerColor::draw() {
    if (!_shaderProgram) return;
    glStateEnable(static_cast<uint32_t>(_glServerState));
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    glStateEnableVertexAttribs(kVXVertexAttribFlag_Position | kVXVertexAttribFlag_Color);
    // Stride 0 means the member arrays are read tightly packed, two floats per vertex and four per
    // colour, at the moment of drawing.
    glVertexAttribPointer(kVXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, _squareVertices);
    glVertexAttribPointer(kVXVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    __vxNumberOfDraws += 1;
}
