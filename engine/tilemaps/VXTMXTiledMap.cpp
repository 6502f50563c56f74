/*
 * Builds the map node from a parsed VXTMXMapInfo. The factories and inits parse a file or a
 * string, then buildWithMapInfo copies sizes, orientation, object groups and properties. It then
 * turns each visible layer record into a VXTMXLayer child through tilesetForLayer and parseLayer,
 * widening the node's content size to the largest child on each axis. Later lookups answer by name
 * or GID from the copied containers and the child list.
 */
#include "engine/tilemaps/VXTMXTiledMap.h"

// STD
#include <algorithm>

// Vexel
#include "engine/tilemaps/VXTMXLayer.h"
#include "engine/tilemaps/VXTMXLayerInfo.h"
#include "engine/tilemaps/VXTMXObjectGroup.h"
#include "engine/tilemaps/VXTMXTilesetInfo.h"
#include "platform/Log.h"

VXTMXTiledMap::~VXTMXTiledMap() = default;

VXTMXTiledMap* VXTMXTiledMap::tiledMapWithTMXFile(const std::string& tmxFile) {
    return vxCreate<VXTMXTiledMap>([&](VXTMXTiledMap& m) { return m.initWithTMXFile(tmxFile); });
}

VXTMXTiledMap* VXTMXTiledMap::tiledMapWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return vxCreate<VXTMXTiledMap>([&](VXTMXTiledMap& m) { return m.initWithXML(tmxString, resourcePath); });
}

// VXNode::init runs first so the node is ready before any child is added; a map that cannot be
// read fails the init here.
bool VXTMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!VXNode::init()) return false;
    // Content size starts at zero and only grows as layers are added in buildWithMapInfo.
    setContentSize(CGSizeZero);
    VXTMXMapInfo* mapInfo = VXTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

bool VXTMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    if (!VXNode::init()) return false;
    setContentSize(CGSizeZero);
    buildWithMapInfo(VXTMXMapInfo::formatWithXML(tmxString, resourcePath));
    return true;
}

void VXTMXTiledMap::buildWithMapInfo(VXTMXMapInfo* mapInfo) {
    _mapSize = mapInfo->mapSize();
    _tileSize = mapInfo->tileSize();
    _mapOrientation = mapInfo->orientation();
    _objectGroups = mapInfo->objectGroups();
    _properties = mapInfo->properties();
    _tileProperties = mapInfo->tileProperties();
    // index counts only layers actually added, so z and tag run 0, 1, 2 with no gaps: visible,
    // hidden, visible layers get 0 and 1.
    int64_t index = 0;
    for (const Ref<VXTMXLayerInfo>& layerInfo : mapInfo->layers()) {
        if (!layerInfo->visible()) continue;
        VXTMXLayer* child = parseLayer(layerInfo, mapInfo);
        if (!child) continue;
        addChild(child, index, index);
        ++index;
        const CGSize childSize = child->contentSize();
        const CGSize size = contentSize();
        // Each axis takes its own maximum: a 640×320 layer then a 320×480 layer give 640×480.
        setContentSize(CGSizeMake(std::max(size.width, childSize.width), std::max(size.height, childSize.height)));
    }
}

VXTMXLayer* VXTMXTiledMap::parseLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo) {
    VXTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    VXTMXLayer* layer = VXTMXLayer::layerWithTilesetInfo(tileset, layerInfo, mapInfo);
    if (!layer) {
        logLine("VXTMXTiledMap: cannot make layer '%s'", layerInfo->name().c_str());
        return nullptr;
    }
    // The layer owns the cells now.
    layerInfo->setOwnTiles(false);
    layer->setupTiles();
    return layer;
}

VXTMXTilesetInfo* VXTMXTiledMap::tilesetForLayer(VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo) const {
    const uint32_t* tiles = layerInfo->tiles();
    if (!tiles) return nullptr;
    // Some cell reaches a tileset's first GID exactly when the largest tile number does.
    bool anyCell = false;
    uint32_t largest = 0;
    // Flip bits are masked off before comparing, so 0x80000005 counts as tile 5; zero cells are
    // empty and skipped.
    for (uint64_t i = 0, count = layerInfo->cellCount(); i < count; ++i) {
        if (tiles[i] == 0) continue;
        anyCell = true;
        largest = std::max(largest, tiles[i] & kVXFlippedMask);
    }
    if (!anyCell) return nullptr;
    const auto& tilesets = mapInfo->tilesets();
    // The scan starts at the last tileset in file order and returns the first whose first GID is
    // at most largest: first GIDs 1 and 65 give the second for largest 70 and the first for
    // largest 40.
    for (auto tileset = tilesets.rbegin(); tileset != tilesets.rend(); ++tileset) {
        if (largest >= (*tileset)->firstGid()) return tileset->get();
    }
    // A largest tile number below every first GID leaves the layer without a tileset.
    return nullptr;
}

VXTMXLayer* VXTMXTiledMap::layerNamed(const std::string& layerName) const {
    if (!_children) return nullptr;
    for (VXObject* child : *_children) {
        // Children of other kinds fail the cast and are skipped; with duplicate names the earliest
        // added layer wins.
        auto* layer = dynamic_cast<VXTMXLayer*>(child);
        if (layer && layer->layerName() == layerName) return layer;
    }
    return nullptr;
}

VXTMXObjectGroup* VXTMXTiledMap::objectGroupNamed(const std::string& groupName) const {
    // Linear scan in file order; the first group of that name wins.
    for (const Ref<VXTMXObjectGroup>& group : _objectGroups) {
        if (group->groupName() == groupName) return group.get();
    }
    return nullptr;
}

const std::string* VXTMXTiledMap::propertyNamed(const std::string& propertyName) const {
    const auto found = _properties.find(propertyName);
    return found != _properties.end() ? &found->second : nullptr;
}

const VXTMXProperties* VXTMXTiledMap::propertiesForGID(uint32_t gid) const {
    // The GID is matched exactly, flip bits included, so a flipped tile's properties are found
    // only with its masked number.
    const auto found = _tileProperties.find(gid);
    return found != _tileProperties.end() ? &found->second : nullptr;
}
