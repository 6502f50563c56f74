/*
 * Builds a sprite batch for one TMX layer. Init copies sizes, offsets and properties from the
 * layer record and takes its cell array. setupTiles then writes one quad per nonzero cell, row by
 * row, through a single reused sprite. _atlasIndexArray holds the sorted cell indexes of placed
 * quads, so a quad's atlas index is its rank there, and every edit keeps _tiles, that array, the
 * atlas and the children's atlas indexes in step. A sprite child exists only after tileAt asks for
 * it, and it reuses the cell's quad.
 */
#include "engine/tilemaps/VXTMXLayer.h"

// STD
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Vexel
#include "engine/graphics/VXSprite.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureCache.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXShaderCache.h"
#include "engine/tilemaps/VXTMXTilesetInfo.h"
#include "platform/Log.h"

namespace {

// Kinds of skipped cells, logged once each.
constexpr uint32_t kSkipNoImage = 1;
constexpr uint32_t kSkipBelowFirstGID = 2;
constexpr uint32_t kSkipAtlasFull = 4;
// Distinct bits, so logSkipped keeps every logged kind in one mask.
constexpr uint32_t kSkipOutside = 8;

// Pixels to points. Example: with scale 2, the rect (64, 0, 32, 32) becomes (32, 0, 16, 16).
CGRect rectToPoints(CGRect rect) {
    const double scale = vxContentScaleFactor();
    return CGRectMake(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
}

}  // namespace

// The layer owns the cell array from the end of init; releaseMap frees it earlier and nulls it.
VXTMXLayer::~VXTMXLayer() { free(_tiles); }

// Creation.

VXTMXLayer* VXTMXLayer::layerWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo,
                                             VXTMXMapInfo* mapInfo) {
    return vxCreate<VXTMXLayer>([&](VXTMXLayer& l) { return l.initWithTilesetInfo(tileset, layerInfo, mapInfo); });
}

bool VXTMXLayer::initWithTilesetInfo(VXTMXTilesetInfo* tileset, VXTMXLayerInfo* layerInfo, VXTMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    VXTexture2D* texture = nullptr;
    if (tileset && !tileset->sourceImage().empty()) texture = VXTextureCache::sharedTextureCache()->addImage(tileset->sourceImage());
    // No tileset or no image: an empty texture, and setupTiles places nothing.
    Ref<VXTexture2D> empty;
    if (!texture) {
        if (tileset) logLine("VXTMXLayer: layer '%s' has no tileset image", layerInfo->name().c_str());
        empty = vxNew<VXTexture2D>([](VXTexture2D&) { return true; });
        texture = empty.get();
    }
    const uint64_t cells = layerInfo->cellCount();
    // Initial quad capacity is about a third of the cells: 10000 cells give 3501, and zero cells
    // give 1.
    if (!VXSpriteBatchNode::initWithTexture(texture, uint64_t(double(cells) * 0.35 + 1))) return false;
    // One slot per cell, the most quads the layer can place.
    _atlasIndexArray.reset(valueArrayNew(cells));
    if (!_atlasIndexArray) return false;

    _layerName = layerInfo->name();
    _layerSize = layerInfo->layerSize();
    // Zero cells give a 0 by 0 grid, so setupTiles places nothing and cellIndex rejects every
    // coordinate.
    _width = cells ? uint64_t(_layerSize.width) : 0;
    _height = cells ? uint64_t(_layerSize.height) : 0;
    _minGID = layerInfo->minGID();
    _maxGID = layerInfo->maxGID();
    _opacity = layerInfo->opacity();
    _properties = layerInfo->properties();
    _tileset = tileset;
    _mapTileSize = mapInfo->tileSize();
    _layerOrientation = mapInfo->orientation();

    const double scale = vxContentScaleFactor();
    const CGPoint offset = layerInfo->offset();
    const double tw = _mapTileSize.width, th = _mapTileSize.height;
    CGPoint position = CGPointZero;
    // Offsets are in tiles. Orthogonal offset (1, 2) with 32x32 tiles gives (32, -64) pixels, and
    // isometric offset (1, 0) with 64x32 tiles gives (32, -16). Hexagonal layers stay at zero.
    if (_layerOrientation == VXTMXOrientation::Orthogonal) position = CGPointMake(offset.x * tw, -offset.y * th);
    else if (_layerOrientation == VXTMXOrientation::Isometric)
        position = CGPointMake(tw / 2 * (offset.x - offset.y), th / 2 * (-offset.x - offset.y));
    setPosition(CGPointMake(position.x / scale, position.y / scale));
    setContentSize(CGSizeMake(_layerSize.width * tw / scale, _layerSize.height * th / scale));
    _useAutomaticVertexZ = false;
    _vertexZvalue = 0;
    // Last, so that a failed init never frees cells the record still owns.
    _tiles = layerInfo->tiles();
    return true;
}

// Reads vx_vertexz before placing, so every quad is written with its final Z.
void VXTMXLayer::setupTiles() {
    if (!_tiles) return;
    if (_tileset) _tileset->setImageSize(texture()->contentSizeInPixels());
    texture()->setAliasTexParameters();

    const auto vertexZ = _properties.find("vx_vertexz");
    if (vertexZ != _properties.end()) {
        // "automatic" derives Z from each cell and switches to the alpha-test shader. A missing or
        // non-numeric vx_alpha_func gives 0, and a non-finite value is replaced by 0.
        if (vertexZ->second == "automatic") {
            _useAutomaticVertexZ = true;
            const std::string* alpha = propertyNamed("vx_alpha_func");
            const float alphaValue = alpha ? std::strtof(alpha->c_str(), nullptr) : 0.0f;
            VXGLProgram* program = VXShaderCache::sharedShaderCache()->programForKey(kVXShader_PositionTextureColorAlphaTest);
            setShaderProgram(program);
            if (program) {
                program->use();
                program->setUniformLocationWithF1(program->uniformLocationForName(kVXUniformAlphaTestValue),
                                                  std::isfinite(alphaValue) ? alphaValue : 0.0f);
            }
        } else {
            // Any other value is one fixed Z for every tile; non-numeric text gives 0.
            _vertexZvalue = std::strtol(vertexZ->second.c_str(), nullptr, 10);
        }
    }

    for (uint64_t y = 0; y < _height; ++y) {
        for (uint64_t x = 0; x < _width; ++x) {
            // Row-major: with width 10, cell (3, 2) is index 23.
            const uint32_t gid = _tiles[x + y * _width];
            if (gid == 0) continue;
            appendTileForGID(gid, CGPointMake(double(x), double(y)));
            _minGID = std::min<uint64_t>(gid, _minGID);
            _maxGID = std::max<uint64_t>(gid, _maxGID);
        }
    }
}

// Afterwards cellIndex fails everywhere, so queries answer 0 or nullptr, edits are logged as
// outside, and atlasIndexForExistantZ answers NSNotFound.
void VXTMXLayer::releaseMap() {
    free(_tiles);
    _tiles = nullptr;
    _atlasIndexArray.reset();
}

// Cells.

bool VXTMXLayer::cellIndex(CGPoint tileCoordinate, uint64_t* index) const {
    const double x = tileCoordinate.x, y = tileCoordinate.y;
    // The negated form also rejects NaN. Fractions truncate: (2.7, 1.2) with width 10 is index 12.
    if (!_tiles || !(x >= 0 && x < double(_width) && y >= 0 && y < double(_height))) return false;
    *index = uint64_t(x) + uint64_t(y) * _width;
    return true;
}

uint32_t VXTMXLayer::tileGIDAt(CGPoint tileCoordinate) const { return tileGIDAt(tileCoordinate, nullptr); }

uint32_t VXTMXLayer::tileGIDAt(CGPoint tileCoordinate, uint32_t* flags) const {
    uint64_t index = 0;
    const uint32_t cell = cellIndex(tileCoordinate, &index) ? _tiles[index] : 0;
    if (flags) *flags = cell & kVXFlippedAllFlags;
    return cell & kVXFlippedMask;
}

// Makes the sprite for an existing quad on first request and tags it with the cell index, so later
// calls find it by tag.
VXSprite* VXTMXLayer::tileAt(CGPoint tileCoordinate) {
    uint64_t index = 0;
    if (!cellIndex(tileCoordinate, &index)) return nullptr;
    const uint32_t gid = _tiles[index] & kVXFlippedMask;
    if (gid == 0) return nullptr;
    if (auto* tile = static_cast<VXSprite*>(getChildByTag(int64_t(index)))) return tile;
    const uint64_t z = atlasIndexForExistantZ(index);
    // A cell that could not be placed (skipped at set-up) has no quad to show.
    if (z == NSNotFound) return nullptr;
    const CGPoint cell = CGPointMake(std::floor(tileCoordinate.x), std::floor(tileCoordinate.y));
    VXSprite* tile = VXSprite::spriteWithTexture(texture(), rectInPoints(gid));
    tile->setBatchNode(this);
    tile->setPosition(positionAt(cell));
    tile->setVertexZ(vertexZForPos(cell));
    tile->setAnchorPoint(CGPointZero);
    tile->setOpacity(_opacity);
    // Placed at atlas index z without a new quad, so the sprite drives the quad already there.
    addSpriteWithoutQuad(tile, z, int64_t(index));
    return tile;
}

void VXTMXLayer::setTileGID(uint32_t gid, CGPoint tileCoordinate) { setTileGID(gid, tileCoordinate, 0); }

// Flip bits are masked off the GID and kept apart. An unchanged cell does nothing, GID 0 removes
// the tile, and a GID canPlace refuses is dropped. An empty cell gets a new quad, and a filled one
// is rewritten in place.
void VXTMXLayer::setTileGID(uint32_t gid, CGPoint tileCoordinate, uint32_t flags) {
    uint64_t index = 0;
    if (!cellIndex(tileCoordinate, &index)) return logSkipped(kSkipOutside, "a cell outside the layer");
    gid &= kVXFlippedMask;
    flags &= kVXFlippedAllFlags;
    const CGPoint cell = CGPointMake(std::floor(tileCoordinate.x), std::floor(tileCoordinate.y));
    uint32_t currentFlags = 0;
    const uint32_t currentGID = tileGIDAt(cell, &currentFlags);
    if (currentGID == gid && currentFlags == flags) return;
    if (gid == 0) return removeTileAt(cell);
    if (!canPlace(gid)) return;
    const uint32_t gidAndFlags = gid | flags;
    if (currentGID == 0) return insertTileForGID(gidAndFlags, cell);
    // A cell with a child sprite is changed through that sprite, and the cell is written here.
    if (auto* tile = static_cast<VXSprite*>(getChildByTag(int64_t(index)))) {
        const CGRect rect = rectInPoints(gid);
        tile->setTextureRect(rect, false, rect.size);
        if (flags) setupTileSprite(tile, cell, gidAndFlags);
        _tiles[index] = gidAndFlags;
    } else {
        updateTileForGID(gidAndFlags, cell);
    }
}

void VXTMXLayer::removeTileAt(CGPoint tileCoordinate) {
    uint64_t index = 0;
    if (!cellIndex(tileCoordinate, &index) || _tiles[index] == 0) return;
    const uint64_t atlasIndex = atlasIndexForExistantZ(index);
    _tiles[index] = 0;
    // A cell skipped at set-up has a GID but no quad.
    if (atlasIndex == NSNotFound) return;
    valueArrayRemoveAt(_atlasIndexArray.get(), atlasIndex);
    // Calls the base class directly, because this class's removeChild would clear the cell and
    // drop the atlas slot a second time.
    if (auto* tile = static_cast<VXSprite*>(getChildByTag(int64_t(index)))) {
        VXSpriteBatchNode::removeChild(tile, true);
    } else {
        textureAtlas()->removeQuadAtIndex(atlasIndex);
        shiftChildAtlasIndices(atlasIndex, -1);
    }
}

// The y axis is flipped so row 0 is at the top. Orthogonal: h = 10 with 32x32 tiles puts cell (2,
// 0) at (64, 288) pixels. Isometric: w = h = 10 with 64x32 tiles puts (0, 0) at (288, 288).
// Hexagonal columns step 3/4 of a tile, and odd integer columns sit half a tile lower.
CGPoint VXTMXLayer::positionAt(CGPoint tileCoordinate) const {
    const double x = tileCoordinate.x, y = tileCoordinate.y;
    const double w = _layerSize.width, h = _layerSize.height;
    const double tw = _mapTileSize.width, th = _mapTileSize.height;
    CGPoint position = CGPointZero;
    switch (_layerOrientation) {
        case VXTMXOrientation::Orthogonal: position = CGPointMake(x * tw, (h - y - 1) * th); break;
        case VXTMXOrientation::Isometric:
            position = CGPointMake(tw / 2 * (w + x - y - 1), th / 2 * (2 * h - x - y - 2));
            break;
        case VXTMXOrientation::Hexagonal: {
            const double down = std::fmod(x, 2.0) == 1.0 ? th / 2 : 0;
            position = CGPointMake(x * tw * 3 / 4, (h - y - 1) * th - down);
            break;
        }
    }
    const double scale = vxContentScaleFactor();
    return CGPointMake(position.x / scale, position.y / scale);
}

// Automatic Z makes later rows nearer. Orthogonal with h = 10: row 3 gives -7. Isometric with w =
// h = 10: cell (2, 3) gives -15.
float VXTMXLayer::vertexZForPos(CGPoint position) const {
    if (!_useAutomaticVertexZ) return float(_vertexZvalue);
    const double x = position.x, y = position.y;
    switch (_layerOrientation) {
        case VXTMXOrientation::Orthogonal: return float(-(_layerSize.height - y));
        case VXTMXOrientation::Isometric: return float(-(_layerSize.width + _layerSize.height - (x + y)));
        case VXTMXOrientation::Hexagonal: return 0;
    }
    return 0;
}

const std::string* VXTMXLayer::propertyNamed(const std::string& name) const {
    const auto found = _properties.find(name);
    return found != _properties.end() ? &found->second : nullptr;
}

void VXTMXLayer::setTileset(VXTMXTilesetInfo* tileset) { _tileset = tileset; }

// Children.

void VXTMXLayer::addChild(VXNode*, int64_t, int64_t) {}

// Only this layer's children are handled. The tag names the cell to clear, and the sprite's atlas
// index names the slot to drop.
void VXTMXLayer::removeChild(VXNode* child, bool cleanup) {
    if (!child || child->parent() != this) return;
    auto* tile = static_cast<VXSprite*>(child);
    uint64_t index = uint64_t(tile->tag());
    if (_tiles && index < _width * _height) _tiles[index] = 0;
    if (_atlasIndexArray && tile->atlasIndex() < _atlasIndexArray->count)
        valueArrayRemoveAt(_atlasIndexArray.get(), tile->atlasIndex());
    VXSpriteBatchNode::removeChild(child, cleanup);
}

// Quads.

bool VXTMXLayer::canPlace(uint32_t gid) {
    // Checks in order: a usable tileset image, a GID at or above the tileset's first, then atlas
    // room.
    if (!_tileset || _tileset->tilesPerRow() == 0) {
        logSkipped(kSkipNoImage, "cells of a tileset without a usable image");
        return false;
    }
    if ((gid & kVXFlippedMask) < _tileset->firstGid()) {
        logSkipped(kSkipBelowFirstGID, "GIDs below the tileset's first GID");
        return false;
    }
    if (textureAtlas()->totalQuads() >= kVXTextureAtlasMaxQuads) {
        logSkipped(kSkipAtlasFull, "cells beyond what one atlas holds");
        return false;
    }
    return true;
}

// Each kind is logged once per layer.
void VXTMXLayer::logSkipped(uint32_t kind, const char* why) {
    if (_loggedSkips & kind) return;
    _loggedSkips |= kind;
    logLine("VXTMXLayer: layer '%s' skips %s", _layerName.c_str(), why);
}

CGRect VXTMXLayer::rectInPoints(uint32_t gid) const { return rectToPoints(_tileset->rectForGID(gid)); }

// One sprite serves as a stamp for writing quads; it is created on first use.
VXSprite* VXTMXLayer::reusedTileWithRect(CGRect rect) {
    if (!_reusedTile) {
        _reusedTile = vxNew<VXSprite>([&](VXSprite& s) { return s.initWithTexture(texture(), rect, false); });
    } else {
        // Out of the batch first, so that the new rectangle is not written over the last quad.
        _reusedTile->setBatchNode(nullptr);
        _reusedTile->setTextureRect(rect, false, rect.size);
    }
    _reusedTile->setBatchNode(this);
    return _reusedTile.get();
}

// Every transform is reset first, because the sprite is reused across cells.
void VXTMXLayer::setupTileSprite(VXSprite* sprite, CGPoint position, uint32_t gid) {
    sprite->setPosition(positionAt(position));
    sprite->setVertexZ(vertexZForPos(position));
    sprite->setAnchorPoint(_tileset->tileAnchorPoint());
    sprite->setOpacity(_opacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0);
    if (gid & kVXTMXTileDiagonalFlag) {
        sprite->setAnchorPoint(CGPointMake(0.5, 0.5));
        const CGSize size = sprite->contentSize();
        const CGPoint at = sprite->position();
        sprite->setPosition(CGPointMake(at.x + size.height / 2, at.y + size.width / 2));
        const uint32_t flips = gid & (kVXTMXTileHorizontalFlag | kVXTMXTileVerticalFlag);
        if (flips == kVXTMXTileHorizontalFlag) {
            // Diagonal cases: horizontal only gives 90 degrees, vertical only gives 270, both give
            // 90 with flipX, and neither gives 270 with flipX.
            sprite->setRotation(90);
        } else if (flips == kVXTMXTileVerticalFlag) {
            sprite->setRotation(270);
        } else if (flips != 0) {
            sprite->setRotation(90);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270);
            sprite->setFlipX(true);
        }
    } else {
        if (gid & kVXTMXTileHorizontalFlag) sprite->setFlipX(true);
        if (gid & kVXTMXTileVerticalFlag) sprite->setFlipY(true);
    }
}

// Called only by setupTiles, in row-major order, so each new cell index is the largest. Example:
// slots [0, 3, 7] and cell 12 give quad 3 and slots [0, 3, 7, 12].
void VXTMXLayer::appendTileForGID(uint32_t gid, CGPoint position) {
    if (!canPlace(gid)) return;
    VXSprite* tile = reusedTileWithRect(rectInPoints(gid));
    setupTileSprite(tile, position, gid);
    const uint64_t z = _atlasIndexArray->count;
    insertQuadFromSprite(tile, z);
    valueArrayInsertAt(_atlasIndexArray.get(), uint64_t(position.x) + uint64_t(position.y) * _width, z);
}

// Example: slots [0, 3, 7] and cell 5 give z = 2. The quad is inserted at 2, and the slots become
// [0, 3, 5, 7].
void VXTMXLayer::insertTileForGID(uint32_t gid, CGPoint position) {
    const uint64_t index = uint64_t(position.x) + uint64_t(position.y) * _width;
    VXSprite* tile = reusedTileWithRect(rectInPoints(gid));
    setupTileSprite(tile, position, gid);
    const uint64_t z = atlasIndexForNewZ(index);
    insertQuadFromSprite(tile, z);
    valueArrayInsertAt(_atlasIndexArray.get(), index, z);
    // The new quad is not a child: every child at or after it moves up.
    shiftChildAtlasIndices(z, +1);
    _tiles[index] = gid;
}

// The cell takes the GID even when it has no quad; only a placed quad is rewritten.
void VXTMXLayer::updateTileForGID(uint32_t gid, CGPoint position) {
    const uint64_t index = uint64_t(position.x) + uint64_t(position.y) * _width;
    const uint64_t z = atlasIndexForExistantZ(index);
    _tiles[index] = gid;
    if (z == NSNotFound) return;
    VXSprite* tile = reusedTileWithRect(rectInPoints(gid));
    setupTileSprite(tile, position, gid);
    updateQuadFromSprite(tile, z);
}

// The rank after every slot less than or equal to z, keeping the slots sorted.
uint64_t VXTMXLayer::atlasIndexForNewZ(uint64_t z) const {
    const uint64_t* begin = _atlasIndexArray->slots;
    return uint64_t(std::upper_bound(begin, begin + _atlasIndexArray->count, z) - begin);
}

// The rank of z among the slots, or NSNotFound when the cell has no quad.
uint64_t VXTMXLayer::atlasIndexForExistantZ(uint64_t z) const {
    if (!_atlasIndexArray) return NSNotFound;
    const uint64_t* begin = _atlasIndexArray->slots;
    const uint64_t* end = begin + _atlasIndexArray->count;
    const uint64_t* found = std::lower_bound(begin, end, z);
    return found != end && *found == z ? uint64_t(found - begin) : NSNotFound;
}

void VXTMXLayer::shiftChildAtlasIndices(uint64_t from, int delta) {
    if (!_children) return;
    for (VXObject* object : *_children) {
        auto* child = static_cast<VXSprite*>(object);
        // A delta of -1 becomes uint64_t(-1); adding it wraps around, which subtracts one.
        if (child->atlasIndex() >= from) child->setAtlasIndex(child->atlasIndex() + uint64_t(int64_t(delta)));
    }
}
