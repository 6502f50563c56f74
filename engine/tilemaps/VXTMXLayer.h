#pragma once
// One tile layer of a TMX map: a sprite batch node over its tileset's texture in which
// every non-empty cell is one quad, written through a single reused sprite, so that a
// large map costs no node per tile and draws in one call. A real sprite for a cell is
// made only on request (tileAt) and then stays a child of the layer.
//
// Invariant: _atlasIndexArray holds, for atlas quad i, the cell index (x + y × width)
// it shows, sorted ascending; cells are found in it by binary search. Child sprites
// carry their quad's atlas index and move with every insertion and removal.
//
// The layer owns its cells (_tiles, taken over from the layer record). Cells outside
// the layer, GIDs below the tileset's first GID and a tileset without a usable image
// (none, or narrower than one tile) are skipped, as are quads beyond what one atlas
// holds (kVXTextureAtlasMaxQuads); each kind logs once. Main thread only.

// STD
#include <cstdint>
#include <string>

// Vexel
#include "engine/graphics/VXSpriteBatchNode.h"
#include "engine/base/vxObjectArray.h"
#include "engine/tilemaps/VXTMXLayerInfo.h"
#include "engine/tilemaps/VXTMXMapInfo.h"

class VXSprite;
class VXTMXTilesetInfo;

class VXTMXLayer : public VXSpriteBatchNode {
    VX_CLASS(VXTMXLayer)

public:
    /// tileset may be nullptr (a layer without tiles); false without a layer record or map.
    static VXTMXLayer* layerWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo);
    bool initWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo);

    /// Reads the layer's own properties and makes one quad per non-empty cell.
    void setupTiles();
    /// Frees the cells and the atlas-index array; the layer can no longer change or answer GIDs.
    void releaseMap();

    /// The GID of a cell without its flag bits; 0 for an empty cell or one outside the layer.
    uint32_t tileGIDAt(CGPoint tileCoordinate) const;
    /// The same, with the flag bits (mask kVXFlippedAllFlags) into *flags when given.
    uint32_t tileGIDAt(CGPoint tileCoordinate, uint32_t* flags) const;
    /// The cell's sprite, made on first request (flags are not applied to it); nullptr for an empty cell.
    VXSprite* tileAt(CGPoint tileCoordinate);
    void setTileGID(uint32_t gid, CGPoint tileCoordinate);
    /// gid 0 empties the cell; flags are the flip bits to store with it.
    void setTileGID(uint32_t gid, CGPoint tileCoordinate, uint32_t flags);
    void removeTileAt(CGPoint tileCoordinate);
    /// The cell's position in points, by orientation.
    CGPoint positionAt(CGPoint tileCoordinate) const;
    /// The layer's property, or nullptr.
    const std::string* propertyNamed(const std::string& name) const;

    // Node overrides: children come only from tileAt.
    using VXSpriteBatchNode::addChild;
    /// Does nothing.
    void addChild(VXNode* child, int64_t z, int64_t tag) override;
    using VXSpriteBatchNode::removeChild;
    /// Empties the child's cell and removes the sprite with its quad.
    void removeChild(VXNode* child, bool cleanup) override;

    /// Tiles.
    /// Fixed at creation: the cells are allocated for it.
    CGSize layerSize() const { return _layerSize; }
    const std::string& layerName() const { return _layerName; }
    void setLayerName(const std::string& name) { _layerName = name; }
    /// The cells (width × height), owned by the layer; nullptr after releaseMap.
    uint32_t* tiles() const { return _tiles; }
    VXTMXTilesetInfo* tileset() const { return _tileset.get(); }
    void setTileset(VXTMXTilesetInfo* tileset);
    VXTMXOrientation layerOrientation() const { return _layerOrientation; }
    void setLayerOrientation(VXTMXOrientation orientation) { _layerOrientation = orientation; }
    /// Pixels.
    CGSize mapTileSize() const { return _mapTileSize; }
    void setMapTileSize(CGSize size) { _mapTileSize = size; }
    const VXTMXProperties& properties() const { return _properties; }
    void setProperties(const VXTMXProperties& properties) { _properties = properties; }
    uint64_t minGID() const { return _minGID; }
    uint64_t maxGID() const { return _maxGID; }
    /// Quad i shows cell atlasIndexArray()[i]; nullptr after releaseMap.
    const vxValueArray* atlasIndexArray() const { return _atlasIndexArray.get(); }

protected:
    VXTMXLayer() = default;
    ~VXTMXLayer() override;

private:
    /// The cell index of a tile coordinate; false outside the layer or without cells.
    bool cellIndex(CGPoint tileCoordinate, uint64_t* index) const;
    /// Whether quads can be made for gid (a usable tileset, gid in its range, room in the atlas).
    bool canPlace(uint32_t gid);
    /// The tileset rectangle of gid in points.
    CGRect rectInPoints(uint32_t gid) const;
    /// The reused sprite showing rect, out of the atlas.
    VXSprite* reusedTileWithRect(CGRect rect);
    void setupTileSprite(VXSprite* sprite, CGPoint position, uint32_t gid);
    float vertexZForPos(CGPoint position) const;
    void appendTileForGID(uint32_t gid, CGPoint position);
    void insertTileForGID(uint32_t gid, CGPoint position);
    void updateTileForGID(uint32_t gid, CGPoint position);
    /// Where a new cell's quad goes: after every quad of a lower cell.
    uint64_t atlasIndexForNewZ(uint64_t z) const;
    /// The quad of a cell that has one; NSNotFound when it has none.
    uint64_t atlasIndexForExistantZ(uint64_t z) const;
    /// Moves every child sprite's atlas index at or above from by delta (±1).
    void shiftChildAtlasIndices(uint64_t from, int delta);
    /// Logs a skipped kind of cell once per layer.
    void logSkipped(uint32_t kind, const char* why);

    Ref<VXTMXTilesetInfo> _tileset;
    std::string _layerName;
    CGSize _layerSize{};
    uint64_t _width = 0;   // cells across, as _layerSize
    uint64_t _height = 0;  // cells down
    CGSize _mapTileSize{};
    uint32_t* _tiles = nullptr;
    VXTMXOrientation _layerOrientation = VXTMXOrientation::Orthogonal;
    VXTMXProperties _properties;
    uint8_t _opacity = 255;
    uint64_t _minGID = 0;
    uint64_t _maxGID = 0;
    int64_t _vertexZvalue = 0;
    bool _useAutomaticVertexZ = false;
    Ref<VXSprite> _reusedTile;
    vxValueArrayPtr _atlasIndexArray;
    uint32_t _loggedSkips = 0;
};
