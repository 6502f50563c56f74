#pragma once
// The older, simpler tile map: a TGA image in which each pixel is one cell and the
// pixel's red value its tile number (0 = empty), the tiles cut in a grid from one tile
// image. An atlas node: one quad per non-empty cell, numbered column by column from the
// bottom row, drawn in one call.
//
// A map that cannot be read, or whose pixels are not 8 (grey), 24 or 32 bits, gives no
// node (one log line); cells beyond what one atlas holds get no quad. The node owns the
// TGA record until releaseMap. Main thread only.

// STD
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

// Vexel
#include "engine/graphics/VXAtlasNode.h"
#include "engine/tilemaps/vxTGA.h"

class VXTileMapAtlas : public VXAtlasNode {
    VX_CLASS(VXTileMapAtlas)

public:
    /// tileWidth, tileHeight in points; nullptr when the map or the tile image cannot be used.
    static VXTileMapAtlas* tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                    int64_t tileWidth, int64_t tileHeight);
    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int64_t tileWidth, int64_t tileHeight);

    /// The cell's colour (red = tile number); black outside the map or after releaseMap.
    _vxColor3B tileAt(CGPoint position) const;
    /// Changes the tile of a non-empty cell; an empty cell stays empty.
    void setTile(_vxColor3B tile, CGPoint position);
    /// Frees the TGA record and the cell-to-quad table.
    void releaseMap();
    /// The map image; nullptr after releaseMap.
    const sImageTGA* tgaInfo() const { return _tgaInfo.get(); }

    // Atlas-node overrides.
    void updateAtlasValues() override;

protected:
    VXTileMapAtlas() = default;
    ~VXTileMapAtlas() override;

private:
    struct TGAFree {
        void operator()(sImageTGA* info) const { tgaFreeImage(info); }
    };

    /// Reads the map; false (logged) when it is unusable.
    bool loadTGAfile(const std::string& file);
    /// Non-empty cells.
    void calculateItemsToRender();
    /// Writes the quad of cell (x, y) showing value's tile at atlas index.
    void updateAtlasValueAt(CGPoint position, _vxColor3B value, uint64_t index);
    /// The cell's first byte, or nullptr outside the map.
    uint8_t* pixelAt(CGPoint position) const;
    static uint64_t cellKey(uint64_t x, uint64_t y) { return x << 32 | y; }

    std::unique_ptr<sImageTGA, TGAFree> _tgaInfo;
    /// Cell (x << 32 | y) → quad index.
    std::unordered_map<uint64_t, uint64_t> _posToAtlasIndex;
    int32_t _itemsToRender = 0;
};
