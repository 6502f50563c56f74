/*
 * Loads a TGA map whose pixels name tiles, counts its non-empty cells to size the atlas, then
 * writes one quad per non-empty cell. Each cell's quad index is kept in _posToAtlasIndex so that
 * setTile rewrites only that quad. initWithTileFile needs loadTGAfile before
 * calculateItemsToRender, and both before the atlas node is made with that quad count. After
 * releaseMap, tileAt answers black and setTile does nothing.
 */
#include "engine/tilemaps/VXTileMapAtlas.h"

// STD
#include <algorithm>
#include <cmath>

// Vexel
#include "engine/graphics/VXTexture2D.h"
#include "engine/graphics/VXTextureAtlas.h"
#include "engine/base/VXFileUtils.h"
#include "platform/Log.h"

VXTileMapAtlas::~VXTileMapAtlas() = default;

VXTileMapAtlas* VXTileMapAtlas::tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                         int64_t tileWidth, int64_t tileHeight) {
    return vxCreate<VXTileMapAtlas>(
        [&](VXTileMapAtlas& a) { return a.initWithTileFile(tile, mapFile, tileWidth, tileHeight); });
}

bool VXTileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int64_t tileWidth,
                                      int64_t tileHeight) {
    // Tile sizes must be positive before the unsigned casts below; a bad map fails before the
    // atlas exists.
    if (tileWidth <= 0 || tileHeight <= 0 || !loadTGAfile(mapFile)) return false;
    calculateItemsToRender();
    // The atlas is sized to the non-empty cell count, already capped by calculateItemsToRender.
    if (!VXAtlasNode::initWithTileFile(tile, uint64_t(tileWidth), uint64_t(tileHeight), uint64_t(_itemsToRender)))
        return false;
    // _itemsPerRow comes from the atlas node's init; zero means not even one tile fits across the
    // tile image.
    if (_itemsPerRow == 0) {
        logLine("VXTileMapAtlas: tile image '%s' is narrower than one tile", tile.c_str());
        return false;
    }
    _posToAtlasIndex.reserve(size_t(_itemsToRender));
    updateAtlasValues();
    // Content size is cells times tile size: a 64×32 map of 16×16 tiles is 1024×512 points.
    setContentSize(CGSizeMake(double(_tgaInfo->width) * double(tileWidth), double(_tgaInfo->height) * double(tileHeight)));
    return true;
}

bool VXTileMapAtlas::loadTGAfile(const std::string& file) {
    const std::string path = VXFileUtils::sharedFileUtils()->fullPathForFilename(file);
    // When no full path is found, the name is tried as given.
    _tgaInfo.reset(tgaLoadFile(path.empty() ? file : path));
    if (!_tgaInfo || _tgaInfo->status != TGAStatus::Ok) {
        // A record that could not be allocated at all is reported with the Memory status.
        logLine("VXTileMapAtlas: cannot load TGA file '%s' (status %d)", file.c_str(),
                _tgaInfo ? int(_tgaInfo->status) : int(TGAStatus::Memory));
        _tgaInfo.reset();
        return false;
    }
    // Tile numbers are the first byte of each pixel: red, or the grey value.
    if (_tgaInfo->pixelDepth == 16) {
        logLine("VXTileMapAtlas: TGA file '%s' has 16-bit pixels, which hold no red byte", file.c_str());
        _tgaInfo.reset();
        return false;
    }
    return true;
}

void VXTileMapAtlas::calculateItemsToRender() {
    // Bytes per pixel are 1, 3 or 4 once 16-bit maps are refused, so i * step lands on the first
    // byte of pixel i.
    const size_t step = _tgaInfo->pixelDepth / 8u;
    const size_t cells = size_t(_tgaInfo->width) * size_t(_tgaInfo->height);
    size_t items = 0;
    for (size_t i = 0; i < cells; ++i) items += _tgaInfo->imageData[i * step] != 0;
    // Cells past the cap keep their pixels but get no quad, and updateAtlasValues stops at this
    // count.
    if (items > kVXTextureAtlasMaxQuads) {
        logLine("VXTileMapAtlas: %zu cells, only the first %llu get quads", items,
                static_cast<unsigned long long>(kVXTextureAtlasMaxQuads));
        items = kVXTextureAtlasMaxQuads;
    }
    _itemsToRender = int32_t(items);
}

uint8_t* VXTileMapAtlas::pixelAt(CGPoint position) const {
    if (!_tgaInfo) return nullptr;
    const double x = position.x, y = position.y;
    // The negated test also rejects NaN; fractional positions truncate, so (2.7, 1.2) is cell (2,
    // 1).
    if (!(x >= 0 && x < _tgaInfo->width && y >= 0 && y < _tgaInfo->height)) return nullptr;
    const size_t step = _tgaInfo->pixelDepth / 8u;
    // Pixels are stored row by row, so cell (x, y) is pixel x + y × width.
    return _tgaInfo->imageData + (size_t(x) + size_t(y) * size_t(_tgaInfo->width)) * step;
}

_vxColor3B VXTileMapAtlas::tileAt(CGPoint position) const {
    const uint8_t* pixel = pixelAt(position);
    if (!pixel) return {0, 0, 0};
    // A grey map repeats its one byte in all three channels, so red still carries the tile number.
    return _tgaInfo->pixelDepth == 8 ? _vxColor3B{pixel[0], pixel[0], pixel[0]} : _vxColor3B{pixel[0], pixel[1], pixel[2]};
}

void VXTileMapAtlas::setTile(_vxColor3B tile, CGPoint position) {
    uint8_t* pixel = pixelAt(position);
    // An empty cell has no quad in _posToAtlasIndex, so it is left empty rather than given a tile.
    if (!pixel || pixel[0] == 0) return;
    pixel[0] = tile.r;
    // Only 24- and 32-bit pixels have green and blue bytes; a grey pixel takes just the new red
    // value.
    if (_tgaInfo->pixelDepth >= 24) {
        pixel[1] = tile.g;
        pixel[2] = tile.b;
    }
    // A cell past the quad cap has its pixel changed but no quad to redraw.
    const auto found = _posToAtlasIndex.find(cellKey(uint64_t(position.x), uint64_t(position.y)));
    if (found != _posToAtlasIndex.end()) updateAtlasValueAt(position, tile, found->second);
}

void VXTileMapAtlas::updateAtlasValues() {
    if (!_tgaInfo) return;
    uint64_t index = 0;
    const auto total = uint64_t(_itemsToRender);
    // x is the outer loop, so quads are numbered column by column: (0,0) gets 0, the next
    // non-empty cell of column 0 gets 1; the walk stops at the capped count.
    for (int16_t x = 0; x < _tgaInfo->width && index < total; ++x) {
        for (int16_t y = 0; y < _tgaInfo->height && index < total; ++y) {
            const CGPoint cell = CGPointMake(x, y);
            const _vxColor3B value = tileAt(cell);
            // Empty cells are skipped, so quad indices stay dense from 0.
            if (value.r == 0) continue;
            updateAtlasValueAt(cell, value, index);
            _posToAtlasIndex[cellKey(uint64_t(x), uint64_t(y))] = index;
            ++index;
        }
    }
}

void VXTileMapAtlas::updateAtlasValueAt(CGPoint position, _vxColor3B value, uint64_t index) {
    // The quad sits at the cell times the item size, so cell (3, 2) with 16×16 items lands at (48,
    // 32); the red value picks the tile.
    const _vxV3F_C4B_T2F_Quad quad =
        tileQuad(value.r, CGPointMake(double(_itemWidth) * position.x, double(_itemHeight) * position.y));
    _textureAtlas->updateQuad(&quad, index);
}

void VXTileMapAtlas::releaseMap() {
    _tgaInfo.reset();
    _posToAtlasIndex.clear();
}
