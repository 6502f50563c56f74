#pragma once
// The mesh of separate tiles: each of the w × h tiles has four corners of its own, so the
// tiled effects can move, shrink and turn tiles apart. Tile (x, y) is number x × h + y.

// Vexel
#include "engine/effects/VXGridBase.h"

/// One tile's corners: bottom-left, bottom-right, top-left, top-right.
struct _vxQuad3 {
    _vxVertex3F bl;
    _vxVertex3F br;
    _vxVertex3F tl;
    _vxVertex3F tr;
};
using vxQuad3 = _vxQuad3;

class VXTiledGrid3D : public VXGridOf<VXTiledGrid3D> {
    VX_CLASS(VXTiledGrid3D)

public:
    /// A copy of the current tile at a whole grid position, 0…w − 1 by 0…h − 1; throws VXException outside.
    _vxQuad3 tile(CGPoint position) const;
    /// A copy of the tile before any deformation; throws VXException outside the grid.
    _vxQuad3 originalTile(CGPoint position) const;
    /// Moves a tile's corners; throws VXException outside the grid.
    void setTile(CGPoint position, const _vxQuad3& coords);

    void calculateVertexPoints() override;

protected:
    VXTiledGrid3D() = default;
    uint64_t vertexCountFor(uint64_t w, uint64_t h) const override { return 4 * w * h; }

private:
    /// The first vertex number of a tile; throws VXException outside the grid.
    size_t tileIndex(CGPoint position, const char* operation) const;
};
