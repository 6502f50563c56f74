#pragma once
// A node that collects antialiased primitives (soft dots, thick segments with round ends,
// filled convex polygons with an optional border) as triangles in one vertex buffer and
// draws them all with one draw call of the "ShaderPositionLengthTextureColor" program.
//
// Each vertex's texture coordinate is not read from a texture: it is the vector toward the
// soft edge, and the shader fades the colour by its length (0 full colour, 1 faded out).
//
// Primitives accumulate until clear; the client buffer only grows (at least doubling, from
// 512 vertices) and is uploaded whole at the next draw after a change. Drawing does not
// allocate. Bad input is refused with one log line: a polygon of fewer than 2 vertices, or
// growth beyond kVXDrawNodeMaxVertices. Colour channels are clamped to 0 … 1.
//
// Main thread only (the GL context must be current).

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/VXNode.h"
#include "engine/base/VXTypes.h"
#include "platform/CGGeometry.h"

/// The most vertices one draw node holds (far beyond any scene; keeps the buffer's byte
/// size and the draw call's vertex count in range).
inline constexpr uint64_t kVXDrawNodeMaxVertices = uint64_t(1) << 24;

class VXDrawNode : public VXNode {
    VX_CLASS(VXDrawNode)

public:
    static VXDrawNode* node() { return vxCreate<VXDrawNode>(); }
    /// Blend pair {ONE, ONE_MINUS_SRC_ALPHA}, the length program, a 512-vertex buffer and its GL objects.
    bool init() override;

    /// Room for count more vertices: grows the capacity by max(capacity, count) when short.
    /// False (and one log line) when that would pass kVXDrawNodeMaxVertices; nothing changes then.
    bool ensureCapacity(uint64_t count);

    /// A soft disc of radius (points) about pos: 6 vertices.
    void drawDot(CGPoint pos, double radius, _vxColor4F color);
    /// A segment of half-width radius with round ends: 18 vertices. A zero-length segment is a dot.
    void drawSegmentFrom(CGPoint from, CGPoint to, double radius, _vxColor4F color);
    /// A convex polygon of count vertices (either winding) filled as a fan, with a border band of 2 × borderWidth
    /// when borderWidth > 0 and the border is not transparent, else a one-point soft fringe:
    /// 9 × count − 6 vertices. Two vertices give only the two edge bands. False (and one log
    /// line) for fewer than 2 vertices or when the buffer cannot grow.
    bool drawPolyWithVerts(const CGPoint* verts, uint64_t count, _vxColor4F fillColor, double borderWidth,
                           _vxColor4F borderColor);
    /// Forgets every primitive; the capacity stays.
    void clear();

    /// Blend pair, program and its built-in uniforms, then render.
    void draw() override;
    /// Uploads the whole buffer when it changed, then one draw of the vertices in use (none when empty).
    void render();

    _vxBlendFunc blendFunc() const { return _blendFunc; }
    void setBlendFunc(_vxBlendFunc blendFunc) { _blendFunc = blendFunc; }

    /// Vertices the buffer can hold.
    uint64_t bufferCapacity() const { return _bufferCapacity; }
    /// Vertices in use, three per triangle.
    int32_t bufferCount() const { return _bufferCount; }
    /// The vertices in use.
    const _vxV2F_C4B_T2F* buffer() const { return _buffer.data(); }
    /// Whether the buffer changed since the last upload.
    bool isDirty() const { return _dirty; }

    /// "<VXDrawNode = 0x… | Vertices = count/capacity>"
    std::string description() const override;

protected:
    VXDrawNode() = default;
    ~VXDrawNode() override;

private:
    /// Appends one triangle (three vertices of one colour); room must have been made.
    void appendTriangle(const _vxV2F_C4B_T2F (&triangle)[3]);

    GLuint _vao = 0;
    GLuint _vbo = 0;
    VXGLGeneration _generation;  ///< of _vao and _vbo
    uint64_t _bufferCapacity = 0;
    int32_t _bufferCount = 0;
    std::vector<_vxV2F_C4B_T2F> _buffer;  ///< always _bufferCapacity long
    _vxBlendFunc _blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    bool _dirty = false;

    /// Per polygon vertex: the mitred corner offset and the normal of the edge leaving it.
    struct Extrude {
        _vxVertex2F offset;
        _vxVertex2F normal;
        bool reversed = false;  ///< the edges turn back on themselves: no mitre exists
    };
    /// Reused by every polygon, so drawing one does not allocate once the node has seen its size.
    std::vector<Extrude> _extrude;
};
