/*
 * Frees the cells only while they are owned, counts cells with each side outside one to UINT32_MAX
 * treated as zero, and adopts new cells as owned.
 */
#include "engine/tilemaps/VXTMXLayerInfo.h"

// STD
#include <cstdint>
#include <cstdlib>

VXTMXLayerInfo::~VXTMXLayerInfo() {
    if (_ownTiles) free(_tiles);
}

uint64_t VXTMXLayerInfo::cellCount() const {
    const auto side = [](double tiles) { return tiles >= 1 && tiles <= double(UINT32_MAX) ? uint64_t(tiles) : 0; };
    return side(_layerSize.width) * side(_layerSize.height);
}

void VXTMXLayerInfo::adoptTiles(uint32_t* tiles) {
    if (_ownTiles && _tiles != tiles) free(_tiles);
    _tiles = tiles;
    _ownTiles = true;
}
