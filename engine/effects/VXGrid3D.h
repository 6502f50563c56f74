#pragma once
// The continuous mesh: (w + 1) × (h + 1) vertices shared by neighbouring tiles, so the
// picture bends without tearing (waves, ripples, lens, page turn…). Vertex (x, y) is the
// corner at column x, row y, counted from the bottom left.

// Vexel
#include "engine/effects/VXGridBase.h"

class VXGrid3D : public VXGridOf<VXGrid3D> {
    VX_CLASS(VXGrid3D)

public:
    /// The current corner at a whole grid position, 0…w by 0…h; throws VXException outside.
    _vxVertex3F vertex(CGPoint position) const;
    /// The corner before any deformation; throws VXException outside the grid.
    _vxVertex3F originalVertex(CGPoint position) const;
    /// Moves a corner; throws VXException outside the grid.
    void setVertex(CGPoint position, _vxVertex3F vertex);

    void calculateVertexPoints() override;

protected:
    VXGrid3D() = default;
    uint64_t vertexCountFor(uint64_t w, uint64_t h) const override { return (w + 1) * (h + 1); }

private:
    /// The vertex number of a position; throws VXException outside the grid.
    size_t vertexIndex(CGPoint position, const char* operation) const;
};
