#pragma once
// The GL side of a quad array shared by the nodes that draw _vxV3F_C4B_T2F_Quad records
// with one indexed call: the 16-bit index pattern, the vertex array object over a quad
// buffer and an index buffer, and the per-frame upload by orphaning and mapping.
// Director's thread (the current GL context); nothing here allocates client memory.

// STD
#include <cstddef>
#include <cstdint>

// Vexel
#include "engine/runtime/VXTypes.h"

/// Writes 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1 for quads 0 .. quadCount−1 (six indices each).
void vxFillQuadIndices(GLushort* indices, uint64_t quadCount);
/// Makes *vao and buffers[0] (quads, GL_DYNAMIC_DRAW) and buffers[1] (indices, GL_STATIC_DRAW)
/// for capacity quads; positionComponents is 2 (flat) or 3. Leaves nothing bound.
void vxBuildQuadVAO(GLuint* vao, GLuint buffers[2], const _vxV3F_C4B_T2F_Quad* quads, const GLushort* indices,
                    uint64_t capacity, GLint positionComponents);
/// Orphans the vertex buffer's capacity quads of storage (usage as given) and writes the
/// first count quads through a write-only mapping (a plain copy where mapping fails).
void vxUploadQuads(GLuint vertexBuffer, const _vxV3F_C4B_T2F_Quad* quads, uint64_t count, uint64_t capacity,
                   GLenum usage);
