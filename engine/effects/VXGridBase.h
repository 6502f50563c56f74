#pragma once
// A grid lets grid actions deform the picture of a node. While the grid is active, the
// node's visit draws the node and its children into the grid's texture (through the
// grabber) instead of the screen, then the grid draws that texture through its mesh,
// whose vertices the actions move. VXGrid3D is a mesh of shared vertices for smooth
// deformations, VXTiledGrid3D a mesh of separate tiles that can move apart.
//
// The mesh lives in plain arrays made once per grid and rewritten in place by the effects;
// a frame costs one capture and one indexed draw, with no allocation. Indices are 16-bit:
// a grid whose mesh would need more than 65,536 vertices is refused at creation.
// Main thread only, with the GL context current.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/effects/VXGrabber.h"
#include "engine/graphics/VXTexture2D.h"
#include "engine/runtime/VXGridHook.h"
#include "engine/base/VXTypes.h"
#include "platform/CGGeometry.h"
#include "platform/GL.h"

class VXGLProgram;

class VXGridBase : public VXGridHook {
    VX_CLASS(VXGridBase)

public:
    /// The most vertices 16-bit indices can number.
    static constexpr uint64_t kMaxVertices = 65536;

    /// A grid over a new RGBA8888 texture of the window (each side the next power of two of
    /// the window's pixels), not flipped. False when the texture or the capture cannot be made.
    bool initWithSize(CGSize gridSize);
    /// gridSize: whole tiles across and up, at least 1 each. texture: retained. False (logged)
    /// for a size out of range, a mesh too large for 16-bit indices or a texture GL cannot draw into.
    bool initWithSize(CGSize gridSize, VXTexture2D* texture, bool flippedTexture);
    /// "<Class = 0x… | Dimensions = wxh>".
    std::string description() const override;

    bool active() const { return _active; }
    /// Switching off re-applies the director's projection at once.
    void setActive(bool active);
    /// How many further grid actions may take over this grid as it is.
    int32_t reuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int32_t reuseGrid) { _reuseGrid = reuseGrid; }
    CGSize gridSize() const { return _gridSize; }
    VXTexture2D* texture() const { return _texture; }
    void setTexture(VXTexture2D* texture);
    VXGrabber* grabber() const { return _grabber; }
    void setGrabber(VXGrabber* grabber);
    /// One tile in points.
    CGPoint step() const { return _step; }
    void setStep(CGPoint step) { _step = step; }
    bool isTextureFlipped() const { return _isTextureFlipped; }
    /// A change rebuilds the mesh.
    void setIsTextureFlipped(bool flipped);
    VXGLProgram* shaderProgram() const { return _shaderProgram; }
    /// Not retained.
    void setShaderProgram(VXGLProgram* program) { _shaderProgram = program; }

    /// Viewport and orthographic projection of the window in pixels, identity model-view.
    void set2DProjection();

    // Implements VXGridHook.
    bool isActive() const override { return _active; }
    void beforeDraw() override;
    void afterDraw(VXNode* target) override;

    // blit and reuse are written once here rather than left abstract: both meshes keep the
    // same four arrays in this class and draw and copy them alike, and no bare VXGridBase can
    // exist to call them on an empty mesh (its init throws: the mesh itself is abstract).
    /// Draws the texture through the mesh: one indexed draw.
    virtual void blit();
    /// With a reuse count of at least 1, the current vertices become the original ones and
    /// the count drops by one; otherwise nothing.
    virtual void reuse();
    /// Builds the mesh of the grid's class; abstract here (throws VXException).
    virtual void calculateVertexPoints();

protected:
    VXGridBase() = default;
    ~VXGridBase() override;

    /// Vertices a mesh of w × h tiles of this class needs; abstract here (throws VXException).
    virtual uint64_t vertexCountFor(uint64_t w, uint64_t h) const;

    /// The texture coordinate of a mesh position in points.
    _vxTex2F texCoordAt(float x, float y) const;
    /// Calls f(x, y, x1, y1, x2, y2) for every tile, column by column and up each column,
    /// with the tile's corners in points (single precision).
    template <class F>
    void forEachTile(F&& f) const {
        const auto w = static_cast<uint64_t>(_gridSize.width), h = static_cast<uint64_t>(_gridSize.height);
        for (uint64_t x = 0; x < w; ++x) {
            for (uint64_t y = 0; y < h; ++y) {
                const auto x1 = static_cast<float>(static_cast<double>(x) * _step.x);
                const auto y1 = static_cast<float>(static_cast<double>(y) * _step.y);
                f(x, y, x1, y1, static_cast<float>(x1 + _step.x), static_cast<float>(y1 + _step.y));
            }
        }
    }
    /// The whole grid position (column, row) as numbers, checked against columns × rows
    /// positions; throws VXException (naming operation) outside them.
    void checkedPosition(CGPoint position, uint64_t columns, uint64_t rows, const char* operation,
                         uint64_t* x, uint64_t* y) const;

    bool _active = false;
    int32_t _reuseGrid = 0;
    CGSize _gridSize{};
    Ref<VXTexture2D> _texture;
    CGPoint _step{};
    Ref<VXGrabber> _grabber;
    bool _isTextureFlipped = false;
    VXGLProgram* _shaderProgram = nullptr;
    int32_t _directorProjection = 0;

    // The mesh, filled by calculateVertexPoints.
    std::vector<_vxTex2F> _texCoordinates;
    std::vector<_vxVertex3F> _vertices;
    std::vector<_vxVertex3F> _originalVertices;
    std::vector<GLushort> _indices;
};

/// The class-level constructors of a grid class G: autoreleased grids of that class.
template <class G>
class VXGridOf : public VXGridBase {
public:
    /// A grid over a texture of the window; nullptr when refused (see initWithSize).
    static G* gridWithSize(CGSize gridSize) {
        return vxCreate<G>([&](G& g) { return g.initWithSize(gridSize); });
    }
    static G* gridWithSize(CGSize gridSize, VXTexture2D* texture, bool flippedTexture) {
        return vxCreate<G>([&](G& g) { return g.initWithSize(gridSize, texture, flippedTexture); });
    }

protected:
    VXGridOf() = default;
};
