#pragma once
// Grids on a texture of their own, made on the director's GL view, and probes that show a
// grid's mesh arrays (indices and texture coordinates have no public accessor).

// STD
#include <vector>

// Vexel
#include "engine/effects/VXGrid3D.h"
#include "engine/effects/VXTiledGrid3D.h"
#include "tests/support/DirectorViewTest.h"

/// A grid class G that shows its mesh.
template <class G>
class MeshProbe : public G {
    VX_CLASS(MeshProbe)

public:
    static MeshProbe* with(CGSize size, VXTexture2D* texture, bool flipped) {
        return vxCreate<MeshProbe>([&](MeshProbe& g) { return g.initWithSize(size, texture, flipped); });
    }
    const std::vector<GLushort>& indices() const { return this->_indices; }
    const std::vector<_vxTex2F>& texCoords() const { return this->_texCoordinates; }
    const std::vector<_vxVertex3F>& vertices() const { return this->_vertices; }

protected:
    MeshProbe() = default;
};

/// A zero-filled texture of pixelsWide × pixelsHigh whose content is contentSize pixels.
inline VXTexture2D* blankTexture(uint64_t pixelsWide, uint64_t pixelsHigh, CGSize contentSize,
                                 VXTexture2DPixelFormat format = kVXTexture2DPixelFormat_RGBA8888) {
    const std::vector<uint8_t> zeros(pixelsWide * pixelsHigh * 4, 0);
    return vxCreate<VXTexture2D>(
        [&](VXTexture2D& t) { return t.initWithData(zeros.data(), format, pixelsWide, pixelsHigh, contentSize); });
}
