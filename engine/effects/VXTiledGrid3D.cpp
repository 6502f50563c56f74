/*
 * Keeps the tiled mesh as four corners per tile, in the order bl, br, tl, tr, from vertex 4·(x·h +
 * y). calculateVertexPoints fills the corners, texture coordinates and indices, then copies the
 * corners as the originals. tile, originalTile and setTile all find a tile through tileIndex,
 * which checks the position first.
 */
#include "engine/effects/VXTiledGrid3D.h"

// STD
#include <algorithm>

// quadAt reads four consecutive vertices as one quad, which holds only with this packing.
static_assert(sizeof(_vxQuad3) == 4 * sizeof(_vxVertex3F), "a tile is four packed corners");

namespace {

_vxQuad3 quadAt(const std::vector<_vxVertex3F>& vertices, size_t first) {
    return {vertices[first], vertices[first + 1], vertices[first + 2], vertices[first + 3]};
}

}  // namespace

size_t VXTiledGrid3D::tileIndex(CGPoint position, const char* operation) const {
    const auto w = static_cast<uint64_t>(_gridSize.width), h = static_cast<uint64_t>(_gridSize.height);
    uint64_t x, y;
    checkedPosition(position, w, h, operation, &x, &y);
    // Example: in a 3 × 2 grid, tile (2, 1) starts at vertex 4 · (2 · 2 + 1) = 20.
    return 4 * (x * h + y);
}

_vxQuad3 VXTiledGrid3D::tile(CGPoint position) const { return quadAt(_vertices, tileIndex(position, "tile")); }

_vxQuad3 VXTiledGrid3D::originalTile(CGPoint position) const {
    return quadAt(_originalVertices, tileIndex(position, "originalTile"));
}

void VXTiledGrid3D::setTile(CGPoint position, const _vxQuad3& coords) {
    const size_t first = tileIndex(position, "setTile");
    _vertices[first] = coords.bl;
    _vertices[first + 1] = coords.br;
    _vertices[first + 2] = coords.tl;
    _vertices[first + 3] = coords.tr;
}

void VXTiledGrid3D::calculateVertexPoints() {
    const auto w = static_cast<uint64_t>(_gridSize.width), h = static_cast<uint64_t>(_gridSize.height);
    _vertices.assign(4 * w * h, {});
    _texCoordinates.assign(_vertices.size(), {});
    _indices.assign(6 * w * h, 0);
    forEachTile([&](uint64_t x, uint64_t y, float x1, float y1, float x2, float y2) {
        const size_t first = 4 * (x * h + y);
        // Same order as the fields of _vxQuad3, so quadAt and setTile read and write these corners
        // as bl, br, tl, tr.
        const _vxVertex3F corners[4] = {{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
        for (size_t k = 0; k < 4; ++k) {
            _vertices[first + k] = corners[k];
            _texCoordinates[first + k] = texCoordAt(corners[k].x, corners[k].y);
        }
    });
    for (size_t n = 0; n < w * h; ++n) {
        const auto v = static_cast<GLushort>(4 * n);
        // Two triangles per tile: bl, br, tl and br, tl, tr.
        const GLushort tile[6] = {v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 1), GLushort(v + 2), GLushort(v + 3)};
        std::copy(tile, tile + 6, _indices.begin() + static_cast<std::ptrdiff_t>(6 * n));
    }
    // Copied after the fill, so originalTile returns the undeformed corners.
    _originalVertices = _vertices;
}
