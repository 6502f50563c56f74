/*
 * Builds and indexes the continuous mesh's vertex arrays. calculateVertexPoints fills the current
 * vertices, the texture coordinates and two triangles per tile, then copies the vertices as the
 * originals. vertex, originalVertex and setVertex map a grid position to an array slot through
 * vertexIndex, which stores the columns one after another.
 */
#include "engine/effects/VXGrid3D.h"

// STD
#include <algorithm>

size_t VXGrid3D::vertexIndex(CGPoint position, const char* operation) const {
    const auto w = static_cast<uint64_t>(_gridSize.width), h = static_cast<uint64_t>(_gridSize.height);
    uint64_t x, y;
    // The bounds passed are vertex counts, w + 1 and h + 1, so the top and right edges are valid
    // positions.
    checkedPosition(position, w + 1, h + 1, operation, &x, &y);
    // Columns are stored one after another: with h 3 each column holds 4 vertices, so position (1,
    // 2) is slot 1·4 + 2 = 6.
    return x * (h + 1) + y;
}

_vxVertex3F VXGrid3D::vertex(CGPoint position) const { return _vertices[vertexIndex(position, "vertex")]; }

_vxVertex3F VXGrid3D::originalVertex(CGPoint position) const {
    return _originalVertices[vertexIndex(position, "originalVertex")];
}

void VXGrid3D::setVertex(CGPoint position, _vxVertex3F vertex) { _vertices[vertexIndex(position, "setVertex")] = vertex; }

void VXGrid3D::calculateVertexPoints() {
    const auto w = static_cast<uint64_t>(_gridSize.width), h = static_cast<uint64_t>(_gridSize.height);
    _vertices.assign((w + 1) * (h + 1), {});
    _texCoordinates.assign(_vertices.size(), {});
    _indices.assign(6 * w * h, 0);
    forEachTile([&](uint64_t x, uint64_t y, float x1, float y1, float x2, float y2) {
        const auto a = static_cast<GLushort>(x * (h + 1) + y);
        const auto b = static_cast<GLushort>((x + 1) * (h + 1) + y);
        const auto c = static_cast<GLushort>((x + 1) * (h + 1) + y + 1);
        const auto d = static_cast<GLushort>(x * (h + 1) + y + 1);
        // Corners a, b, c, d run counterclockwise from the bottom left; the triangles a-b-d and
        // b-c-d share the diagonal b-d. Tile (1, 0) in a grid 2 wide fills index slots 6 to 11.
        const GLushort tile[6] = {a, b, d, b, c, d};
        std::copy(tile, tile + 6, _indices.begin() + static_cast<std::ptrdiff_t>((y * w + x) * 6));
        const struct { GLushort index; float x, y; } corners[4] = {{a, x1, y1}, {b, x2, y1}, {c, x2, y2}, {d, x1, y2}};
        for (const auto& corner : corners) {
            _vertices[corner.index] = {corner.x, corner.y, 0};
            _texCoordinates[corner.index] = texCoordAt(corner.x, corner.y);
        }
    });
    // The copy is taken after the fill, so originalVertex answers the undeformed corners.
    _originalVertices = _vertices;
}
