#pragma once
// The node that shows a TMX map: parses it (VXTMXMapInfo) and adds one VXTMXLayer
// child per visible layer, with z and tag counting the visible layers from 0. Keeps
// the map's object groups and properties. Main thread only.

// STD
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXNode.h"
#include "engine/tilemaps/VXTMXMapInfo.h"

class VXTMXLayer;
class VXTMXLayerInfo;

class VXTMXTiledMap : public VXNode {
    VX_CLASS(VXTMXTiledMap)

public:
    /// nullptr (logged) when the file cannot be read.
    static VXTMXTiledMap* tiledMapWithTMXFile(const std::string& tmxFile);
    /// resourcePath: the directory tileset sources are relative to.
    static VXTMXTiledMap* tiledMapWithXML(const std::string& tmxString, const std::string& resourcePath);
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    /// Copies the map's sizes and containers and adds the visible layers.
    void buildWithMapInfo(VXTMXMapInfo* mapInfo);
    /// The layer node of a record, its cells set up; nullptr when it cannot be made.
    VXTMXLayer* parseLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo);
    /// The tileset with the largest first GID not above the layer's largest tile number; nullptr for an empty layer.
    VXTMXTilesetInfo* tilesetForLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo) const;

    /// The first layer child of that name, or nullptr.
    VXTMXLayer* layerNamed(const std::string& layerName) const;
    VXTMXObjectGroup* objectGroupNamed(const std::string& groupName) const;
    /// The map's property, or nullptr.
    const std::string* propertyNamed(const std::string& propertyName) const;
    /// The tile's properties, or nullptr.
    const VXTMXProperties* propertiesForGID(uint32_t gid) const;

    /// Tiles.
    CGSize mapSize() const { return _mapSize; }
    /// Pixels.
    CGSize tileSize() const { return _tileSize; }
    VXTMXOrientation mapOrientation() const { return _mapOrientation; }
    const std::vector<Ref<VXTMXObjectGroup>>& objectGroups() const { return _objectGroups; }
    void setObjectGroups(const std::vector<Ref<VXTMXObjectGroup>>& groups) { _objectGroups = groups; }
    const VXTMXProperties& properties() const { return _properties; }
    void setProperties(const VXTMXProperties& properties) { _properties = properties; }
    const std::map<uint32_t, VXTMXProperties>& tileProperties() const { return _tileProperties; }

protected:
    VXTMXTiledMap() = default;
    ~VXTMXTiledMap() override;

private:
    CGSize _mapSize{};
    CGSize _tileSize{};
    VXTMXOrientation _mapOrientation = VXTMXOrientation::Orthogonal;
    std::vector<Ref<VXTMXObjectGroup>> _objectGroups;
    VXTMXProperties _properties;
    std::map<uint32_t, VXTMXProperties> _tileProperties;
};
