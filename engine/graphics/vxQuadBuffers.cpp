#include "engine/graphics/vxQuadBuffers.h"

// STD
#include <cstring>
#include <utility>

// OpenGL ES 3: core vertex arrays and buffer mapping stand in for the OES extension calls Mesa does not export.
#include "platform/GLExtensions.h"

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "engine/runtime/vxVertexAttribs.h"

namespace {
constexpr size_t kQuadBytes = sizeof(_vxV3F_C4B_T2F_Quad);
constexpr size_t kIndexBytesPerQuad = 6 * sizeof(GLushort);

/// Enables the bound vertex array's three attributes and points them into the bound quad buffer.
void pointAttributesIntoQuads(GLint positionComponents) {
    glEnableVertexAttribArray(kVXVertexAttrib_Position);
    glEnableVertexAttribArray(kVXVertexAttrib_Color);
    glEnableVertexAttribArray(kVXVertexAttrib_TexCoords);
    vxVertexAttribPointers<_vxV3F_C4B_T2F>(nullptr, positionComponents);
}

}  // namespace

void vxFillQuadIndices(GLushort* indices, uint64_t quadCount) {
    for (uint64_t i = 0; i < quadCount; ++i) {
        const auto base = GLushort(i * 4);
        GLushort* six = indices + i * 6;
        six[0] = base;
        six[1] = base + 1;
        six[2] = base + 2;
        six[3] = base + 3;
        six[4] = base + 2;
        six[5] = base + 1;
    }
}

void vxBuildQuadVAO(GLuint* vao, GLuint buffers[2], const _vxV3F_C4B_T2F_Quad* quads, const GLushort* indices,
                    uint64_t capacity, GLint positionComponents) {
    glGenVertexArrays(1, vao);
    glStateBindVAO(*vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * kQuadBytes), quads, GL_DYNAMIC_DRAW);
    pointAttributesIntoQuads(positionComponents);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(capacity * kIndexBytesPerQuad), indices, GL_STATIC_DRAW);
    glStateBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void vxUploadQuads(GLuint vertexBuffer, const _vxV3F_C4B_T2F_Quad* quads, uint64_t count) {
    const auto bytes = GLsizeiptr(count * kQuadBytes);
    if (bytes <= 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Invalidating the whole buffer orphans its storage once, so the driver need not wait
    // for draws still reading it.
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (mapped) {
        std::memcpy(mapped, quads, size_t(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, quads);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

VXQuadVertexBuffer::~VXQuadVertexBuffer() {
    if (!_generation.isCurrent()) return;
    if (_vao) {
        // The state cache must not keep a deleted name bound.
        glStateBindVAO(0);
        glDeleteVertexArrays(1, &_vao);
    }
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

VXQuadVertexBuffer::VXQuadVertexBuffer(VXQuadVertexBuffer&& other) noexcept
    : _vao(std::exchange(other._vao, 0)), _vbo(std::exchange(other._vbo, 0)), _generation(other._generation),
      _sent(other._sent) {}

VXQuadVertexBuffer& VXQuadVertexBuffer::operator=(VXQuadVertexBuffer&& other) noexcept {
    if (this != &other) {
        std::swap(_vao, other._vao);
        std::swap(_vbo, other._vbo);
        std::swap(_generation, other._generation);
        _sent = other._sent;
    }
    return *this;
}

void VXQuadVertexBuffer::bind(const _vxV3F_C4B_T2F_Quad& quad) {
    // Names of a context that has gone went with it: a node drawn again under a new director makes its own.
    if (!_vao || !_generation.isCurrent()) {
        _generation = {};
        glGenVertexArrays(1, &_vao);
        glStateBindVAO(_vao);
        glGenBuffers(1, &_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kQuadBytes), &quad, GL_DYNAMIC_DRAW);
        pointAttributesIntoQuads(3);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        _sent = quad;
        return;
    }
    glStateBindVAO(_vao);
    if (std::memcmp(&_sent, &quad, kQuadBytes) == 0) return;
    _sent = quad;
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kQuadBytes), &quad, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

