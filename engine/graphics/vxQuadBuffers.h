#pragma once
// The GL side of a quad array shared by the nodes that draw _vxV3F_C4B_T2F_Quad records
// with one indexed call: the 16-bit index pattern, the vertex array object over a quad
// buffer and an index buffer, and the per-frame upload by orphaning and mapping.
// Director's thread (the current GL context); nothing here allocates client memory.

// STD
#include <cstddef>
#include <cstdint>

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/VXTypes.h"

/// Writes 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1 for quads 0 .. quadCount−1 (six indices each).
void vxFillQuadIndices(GLushort* indices, uint64_t quadCount);
/// Makes *vao and buffers[0] (quads, GL_DYNAMIC_DRAW) and buffers[1] (indices, GL_STATIC_DRAW)
/// for capacity quads; positionComponents is 2 (flat) or 3. Leaves nothing bound.
void vxBuildQuadVAO(GLuint* vao, GLuint buffers[2], const _vxV3F_C4B_T2F_Quad* quads, const GLushort* indices,
                    uint64_t capacity, GLint positionComponents);
/// Writes the first count quads through a write-only mapping that invalidates the buffer's
/// old contents (a plain copy where mapping fails). Nothing to write sends nothing.
void vxUploadQuads(GLuint vertexBuffer, const _vxV3F_C4B_T2F_Quad* quads, uint64_t count);

/// The vertex array and buffer of a node that draws one quad (a lone sprite): the quad goes
/// to GL only when it changed since the last draw. Move-only owner of its GL names; made on
/// first use on the director's thread, and made again when the context they were made in has gone.
class VXQuadVertexBuffer {
public:
    VXQuadVertexBuffer() = default;
    ~VXQuadVertexBuffer();
    VXQuadVertexBuffer(VXQuadVertexBuffer&& other) noexcept;
    VXQuadVertexBuffer& operator=(VXQuadVertexBuffer&& other) noexcept;
    VXQuadVertexBuffer(const VXQuadVertexBuffer&) = delete;
    VXQuadVertexBuffer& operator=(const VXQuadVertexBuffer&) = delete;

    /// Binds the vertex array holding quad (position x, y, z; colour; texture coordinates),
    /// ready for a 4-vertex strip.
    void bind(const _vxV3F_C4B_T2F_Quad& quad);

private:
    GLuint _vao = 0;
    GLuint _vbo = 0;
    VXGLGeneration _generation;  ///< of _vao and _vbo
    _vxV3F_C4B_T2F_Quad _sent{};  ///< what the buffer holds
};

