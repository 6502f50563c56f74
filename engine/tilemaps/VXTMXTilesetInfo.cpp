#include "engine/tilemaps/VXTMXTilesetInfo.h"

// STD
#include <algorithm>
#include <cfloat>
#include <cmath>

void VXTMXTilesetInfo::setTileOffset(CGPoint offset) {
    _tileOffset = offset;
    // A zero tile size would divide 0 by 0: such a tileset has no anchor shift. The ratio is
    // kept in single precision, clamped first so that a huge offset cannot overflow it.
    const auto ratio = [](double offset, double size) {
        if (size == 0) return 0.0;
        const double value = std::clamp(offset / size, -double(FLT_MAX), double(FLT_MAX));
        return std::isfinite(value) ? double(float(value)) : 0.0;
    };
    _tileAnchorPoint = CGPointMake(ratio(offset.x, _tileSize.width), ratio(offset.y, _tileSize.height));
}

uint32_t VXTMXTilesetInfo::tilesPerRow() const {
    const double step = _tileSize.width + _spacing;
    if (!(step > 0)) return 0;
    const double across = std::trunc((_imageSize.width - 2.0 * _margin + _spacing) / step);
    return across >= 1 && across <= double(UINT32_MAX) ? uint32_t(across) : 0;
}

CGRect VXTMXTilesetInfo::rectForGID(uint32_t gid) const {
    const uint32_t tile = gid & kVXFlippedMask;
    const uint32_t perRow = tilesPerRow();
    CGRect rect = CGRectMake(_margin, _margin, _tileSize.width, _tileSize.height);
    if (perRow == 0 || tile < _firstGid) return rect;
    const uint32_t n = tile - _firstGid;
    rect.origin.x = double(n % perRow) * (_tileSize.width + _spacing) + _margin;
    rect.origin.y = double(n / perRow) * (_tileSize.height + _spacing) + _margin;
    return rect;
}
