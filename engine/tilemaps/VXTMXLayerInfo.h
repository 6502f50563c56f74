#pragma once
// One tile layer of a TMX map as parsed: its size in tiles and its cells, width ×
// height GIDs (flag bits included) row by row from the top row, index x + y × width.
//
// Ownership: the record owns _tiles (malloc'd) while ownTiles() is true; the tile
// layer that takes the cells over clears it and frees them itself. After a parse every
// layer has cells: a layer whose data was missing or unreadable has empty ones.

// STD
#include <cstdint>
#include <map>
#include <string>

// Vexel
#include "engine/base/VXObject.h"
#include "platform/CGGeometry.h"

/// Name → value properties of a map, layer, group, object or tile.
using VXTMXProperties = std::map<std::string, std::string>;

class VXTMXLayerInfo : public VXObject {
    VX_CLASS(VXTMXLayerInfo)

public:
    static VXTMXLayerInfo* layerInfo() { return vxCreate<VXTMXLayerInfo>([](VXTMXLayerInfo&) { return true; }); }

    /// width × height cells, computed without overflow (the parser bounds both).
    uint64_t cellCount() const;
    /// Takes over tiles (malloc'd, cellCount() entries), freeing the ones owned before.
    void adoptTiles(uint32_t* tiles);

    const std::string& name() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    /// Tiles.
    CGSize layerSize() const { return _layerSize; }
    void setLayerSize(CGSize size) { _layerSize = size; }
    uint32_t* tiles() const { return _tiles; }
    /// Replaces the pointer only; ownership follows ownTiles().
    void setTiles(uint32_t* tiles) { _tiles = tiles; }
    bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    uint8_t opacity() const { return _opacity; }
    void setOpacity(uint8_t opacity) { _opacity = opacity; }
    bool ownTiles() const { return _ownTiles; }
    void setOwnTiles(bool own) { _ownTiles = own; }
    uint32_t minGID() const { return _minGID; }
    void setMinGID(uint32_t gid) { _minGID = gid; }
    uint32_t maxGID() const { return _maxGID; }
    void setMaxGID(uint32_t gid) { _maxGID = gid; }
    const VXTMXProperties& properties() const { return _properties; }
    VXTMXProperties& properties() { return _properties; }
    void setProperties(const VXTMXProperties& properties) { _properties = properties; }
    /// Tiles.
    CGPoint offset() const { return _offset; }
    void setOffset(CGPoint offset) { _offset = offset; }

protected:
    VXTMXLayerInfo() = default;
    ~VXTMXLayerInfo() override;

private:
    std::string _name;
    CGSize _layerSize{};
    uint32_t* _tiles = nullptr;
    bool _visible = true;
    uint8_t _opacity = 255;
    bool _ownTiles = true;
    uint32_t _minGID = 100000;
    uint32_t _maxGID = 0;
    VXTMXProperties _properties;
    CGPoint _offset{};
};
