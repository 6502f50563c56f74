#pragma once
// Points the three vertex attributes every program binds (position 0, colour 1, texture
// coordinate 2) at interleaved vertex records (_vxV2F_C4B_T2F, _vxV3F_C4B_T2F), either in
// client memory or in the bound GL_ARRAY_BUFFER. No GL state is enabled here.

// STD
#include <cstddef>
#include <cstdint>

// Vexel
#include "engine/base/VXTypes.h"

/// base is the first vertex in client memory, or nullptr for offset 0 of the bound buffer.
/// positionComponents defaults to the record's own (2 or 3); flat drawing of 3-D records passes 2.
template <class Vertex>
void vxVertexAttribPointers(const Vertex* base,
                            GLint positionComponents = GLint(sizeof(Vertex::vertices) / sizeof(float))) {
    constexpr auto stride = GLsizei(sizeof(Vertex));
    // Integer arithmetic: with a bound buffer the "pointer" is an offset from null.
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(uintptr_t(base) + offset); };
    glVertexAttribPointer(kVXVertexAttrib_Position, positionComponents, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, vertices)));
    glVertexAttribPointer(kVXVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, colors)));
    glVertexAttribPointer(kVXVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, texCoords)));
}
