#pragma once
// The base of nodes that draw a grid-cut texture (equal tiles in rows) as a run of quads
// from their own texture atlas, tinted by one "u_color" uniform rather than per-vertex
// colours. Subclasses write the quads in updateAtlasValues; draw issues one indexed
// call and does not allocate. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXTextureProtocol.h"
#include "engine/runtime/VXNodeRGBA.h"

class VXTexture2D;
class VXTextureAtlas;

class VXAtlasNode : public VXNodeRGBA, public VXTextureProtocol {
    VX_CLASS(VXAtlasNode)

public:
    /// The texture from the shared texture cache; nullptr when the file gives none.
    static VXAtlasNode* atlasWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight,
                                          uint64_t itemsToRender);

    bool initWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight, uint64_t itemsToRender);
    /// Tile size in points; itemsToRender is the atlas's first capacity. False without a texture.
    bool initWithTexture(VXTexture2D* texture, uint64_t tileWidth, uint64_t tileHeight, uint64_t itemsToRender);

    /// Tiles across and down the texture from its content size and the tile size.
    void calculateMaxItems();
    /// Writes the quads; the base throws VXException "VXAtlasNode:Abstract".
    virtual void updateAtlasValues();
    /// One draw of quadsToDraw quads, tinted by the displayed colour and opacity.
    void draw() override;

    // Colour: with opacity modifying RGB the node's colour is the set colour × opacity.
    _vxColor3B color() const override;
    void setColor(_vxColor3B color) override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // VXTextureProtocol: the atlas's texture.
    VXTexture2D* texture() const override;
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return _blendFunc; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { _blendFunc = blendFunc; }

    VXTextureAtlas* textureAtlas() const { return _textureAtlas.get(); }
    void setTextureAtlas(VXTextureAtlas* atlas);
    uint64_t quadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(uint64_t quads) { _quadsToDraw = quads; }
    uint64_t itemsPerRow() const { return _itemsPerRow; }
    uint64_t itemsPerColumn() const { return _itemsPerColumn; }
    /// Points.
    uint64_t itemWidth() const { return _itemWidth; }
    uint64_t itemHeight() const { return _itemHeight; }

protected:
    VXAtlasNode() = default;
    ~VXAtlasNode() override;

    /// The quad showing tile number tile (counted along the texture's rows) as one item
    /// whose bottom-left corner is origin (points), in the displayed colour and opacity.
    /// Needs at least one item per row.
    _vxV3F_C4B_T2F_Quad tileQuad(uint64_t tile, CGPoint origin) const;

    void updateBlendFunc();
    void updateOpacityModifyRGB();

    Ref<VXTextureAtlas> _textureAtlas;
    uint64_t _itemsPerRow = 0;
    uint64_t _itemsPerColumn = 0;
    uint64_t _itemWidth = 0;
    uint64_t _itemHeight = 0;
    uint64_t _quadsToDraw = 0;
    _vxBlendFunc _blendFunc;
    /// The colour as set, before the opacity is folded in.
    _vxColor3B _colorUnmodified = vxWHITE;
    bool _opacityModifyRGB = false;
    int32_t _uniformColor = -1;
};
