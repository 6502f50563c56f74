/*
 * Draws equal-sized tiles cut from one texture through a VXTextureAtlas of quads. Initialisation
 * derives the tile grid from the texture size. tileQuad turns a tile number and an origin into a
 * quad for subclasses to place from updateAtlasValues. draw sends the first _quadsToDraw quads,
 * with the displayed color as a uniform. Color, opacity and the opacity-modifies-RGB flag work
 * together so that a premultiplied texture gets a color scaled by opacity.
 */
#include "engine/graphics/VXAtlasNode.h"

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/base/VXException.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXShaderCache.h"

VXAtlasNode::~VXAtlasNode() = default;

VXAtlasNode* VXAtlasNode::atlasWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight,
                                            uint64_t itemsToRender) {
    return vxCreate<VXAtlasNode>(
        [&](VXAtlasNode& n) { return n.initWithTileFile(tile, tileWidth, tileHeight, itemsToRender); });
}

bool VXAtlasNode::initWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight,
                                   uint64_t itemsToRender) {
    VXTexture2D* texture = VXTextureCache::sharedTextureCache()->addImage(tile);
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool VXAtlasNode::initWithTexture(VXTexture2D* texture, uint64_t tileWidth, uint64_t tileHeight,
                                  uint64_t itemsToRender) {
    if (!VXNodeRGBA::init()) return false;
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _colorUnmodified = vxWHITE;
    _opacityModifyRGB = true;
    // Blending starts premultiplied; updateBlendFunc switches it to straight alpha when the
    // texture is not premultiplied.
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    _textureAtlas = texture ? VXTextureAtlas::textureAtlasWithTexture(texture, itemsToRender) : nullptr;
    if (!_textureAtlas) return false;
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    // itemsToRender is both the atlas capacity and the number of quads drawn at first.
    _quadsToDraw = itemsToRender;
    setShaderProgram(VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTexture_uColor));
    _uniformColor = shaderProgram() ? shaderProgram()->uniformLocationForName("u_color") : -1;
    return true;
}

void VXAtlasNode::calculateMaxItems() {
    const CGSize size = texture()->contentSize();
    // A 256×64-point texture with 32×32 tiles gives 8 per row and 2 per column; a zero tile side
    // gives 0.
    _itemsPerColumn = _itemHeight ? uint64_t(size.height / double(_itemHeight)) : 0;
    _itemsPerRow = _itemWidth ? uint64_t(size.width / double(_itemWidth)) : 0;
}

_vxV3F_C4B_T2F_Quad VXAtlasNode::tileQuad(uint64_t tile, CGPoint origin) const {
    // Texture coordinates follow pixels while tile sizes are in points, hence the content scale
    // factor. With f = 2, W = 512, H = 128, 32×32 tiles and 8 per row, tile 9 is row 1, column 1,
    // with u from 0.125 to 0.25 and v from 0.5 to 1.
    const float f = vxContentScaleFactor();
    const auto W = float(texture()->pixelsWide());
    const auto H = float(texture()->pixelsHigh());
    const auto w = float(_itemWidth);
    const auto h = float(_itemHeight);
    const uint64_t row = tile / _itemsPerRow;
    const uint64_t column = tile % _itemsPerRow;
    const float left = f * w * float(column) / W;
    const float right = left + f * w / W;
    const float top = f * h * float(row) / H;
    const float bottom = top + f * h / H;
    const auto x0 = float(origin.x), y0 = float(origin.y);
    const float x1 = x0 + w, y1 = y0 + h;
    const _vxColor4B color{_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    _vxV3F_C4B_T2F_Quad quad;
    // The upper vertices (y1) take the smaller v.
    quad.tl = {{x0, y1, 0}, color, {left, top}};
    quad.bl = {{x0, y0, 0}, color, {left, bottom}};
    quad.tr = {{x1, y1, 0}, color, {right, top}};
    quad.br = {{x1, y0, 0}, color, {right, bottom}};
    return quad;
}

void VXAtlasNode::updateAtlasValues() { throw VXException("VXAtlasNode:Abstract", "updateAtlasValue not overriden"); }

void VXAtlasNode::draw() {
    if (!_shaderProgram || !_textureAtlas) return;
    glStateEnable(static_cast<uint32_t>(_glServerState));
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    glStateBlendFunc(_blendFunc.src, _blendFunc.dst);
    // The color reaches the shader as fractions of 255, with opacity in the fourth component.
    _shaderProgram->setUniformLocationWithF1(_uniformColor, _displayedColor.r / 255.0f, _displayedColor.g / 255.0f,
                                             _displayedColor.b / 255.0f, _displayedOpacity / 255.0f);
    _textureAtlas->drawNumberOfQuads(_quadsToDraw, 0);
}

// When opacity modifies RGB the node's own color is the scaled one, so the unscaled copy is
// returned.
_vxColor3B VXAtlasNode::color() const { return _opacityModifyRGB ? _colorUnmodified : _realColor; }

void VXAtlasNode::setColor(_vxColor3B color) {
    _colorUnmodified = color;
    if (_opacityModifyRGB) {
        const unsigned opacity = _displayedOpacity;
        // For example, (200, 100, 50) at opacity 128 becomes (100, 50, 25).
        color = {uint8_t(color.r * opacity / 255), uint8_t(color.g * opacity / 255), uint8_t(color.b * opacity / 255)};
    }
    VXNodeRGBA::setColor(color);
}

void VXAtlasNode::setOpacity(uint8_t opacity) {
    VXNodeRGBA::setOpacity(opacity);
    // Applied again so that the color is rescaled by the new opacity.
    if (_opacityModifyRGB) setColor(_colorUnmodified);
}

void VXAtlasNode::setOpacityModifyRGB(bool modify) {
    // Read before the flag changes, so the unscaled color carries over into the new mode.
    const _vxColor3B current = color();
    _opacityModifyRGB = modify;
    setColor(current);
}

VXTexture2D* VXAtlasNode::texture() const { return _textureAtlas ? _textureAtlas->texture() : nullptr; }

void VXAtlasNode::setTexture(VXTexture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void VXAtlasNode::setTextureAtlas(VXTextureAtlas* atlas) { _textureAtlas = atlas; }

void VXAtlasNode::updateBlendFunc() {
    // A premultiplied texture leaves the current blend function unchanged.
    if (texture() && !texture()->hasPremultipliedAlpha()) _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void VXAtlasNode::updateOpacityModifyRGB() { _opacityModifyRGB = texture() && texture()->hasPremultipliedAlpha(); }
