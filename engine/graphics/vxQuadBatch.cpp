#include "engine/graphics/vxQuadBatch.h"

// STD
#include <algorithm>
#include <cstring>
#include <vector>

// OpenGL ES 3: buffer mapping with offsets.
#include "platform/GLExtensions.h"

// Vexel
#include "engine/graphics/vxQuadBuffers.h"
#include "engine/runtime/VXDirector.h"
#include "engine/runtime/VXGLProgram.h"
#include "engine/runtime/VXGLStateCache.h"
#include "engine/base/vxMat4.h"
#include "engine/base/vxMatrixStack.h"

namespace {

constexpr size_t kQuadBytes = sizeof(_vxV3F_C4B_T2F_Quad);
/// Quads queued before a draw must go out: a screen of fireworks is about 2,000.
constexpr uint64_t kQueueCapacity = 2048;
/// Quads in the streamed vertex buffer, the most 16-bit indices reach: it is orphaned once per
/// this many quads drawn rather than once per draw.
constexpr uint64_t kBufferCapacity = 16384;

struct QuadBatch {
    std::vector<_vxV3F_C4B_T2F_Quad> queued;  ///< kQueueCapacity quads once made; the first count are queued
    uint64_t count = 0;
    // What the queued quads are drawn with. The program and texture outlive the queue: deleting
    // either goes through the state cache, which sends the queue first.
    VXGLProgram* program = nullptr;
    GLuint texture = 0;
    _vxBlendFunc blend;
    vxMat4 projection{};
    // The streamed buffers, made on the first draw of each context (state cache generation).
    uint64_t generation = 0;
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    uint64_t written = 0;  ///< quads written since the vertex buffer was last orphaned

    // At thread exit the queue goes before the caches whose teardown would send it.
    ~QuadBatch() { glStateSetPendingDraws(nullptr); }
};

thread_local QuadBatch batch;

void makeBuffers(QuadBatch& b) {
    std::vector<GLushort> indices(kBufferCapacity * 6);
    vxFillQuadIndices(indices.data(), kBufferCapacity);
    vxBuildQuadVAO(&b.vao, b.buffers, nullptr, indices.data(), kBufferCapacity, 3);
    b.written = 0;
}

void sendQueued() {
    QuadBatch& b = batch;
    if (b.count == 0) return;
    glStateSetPendingDraws(nullptr);
    const uint64_t count = b.count;
    b.count = 0;
    if (!b.vao) makeBuffers(b);

    b.program->use();
    b.program->setUniformLocationWithMatrix4fv(b.program->uniform(kVXUniformMVPMatrix), b.projection.mat, 1);
    glStateBindTexture2D(b.texture);
    glStateBlendFunc(b.blend.src, b.blend.dst);
    glStateBindVAO(b.vao);

    glBindBuffer(GL_ARRAY_BUFFER, b.buffers[0]);
    // Writes go past what earlier draws read, so GL need not wait for them; at the end the
    // buffer is orphaned and writing starts again at the front.
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    if (b.written + count > kBufferCapacity) {
        b.written = 0;
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    }
    const auto offset = GLintptr(b.written * kQuadBytes);
    const auto bytes = GLsizeiptr(count * kQuadBytes);
    if (void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes, access)) {
        std::memcpy(mapped, b.queued.data(), size_t(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, b.queued.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto firstIndex = reinterpret_cast<const void*>(uintptr_t(b.written * 6 * sizeof(GLushort)));
    glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, firstIndex);
    b.written += count;
    ++__vxNumberOfDraws;
}

void transform(_vxV3F_C4B_T2F& vertex, const vxMat4& m, bool flat) {
    const float x = vertex.vertices.x, y = vertex.vertices.y, z = flat ? 0.0f : vertex.vertices.z;
    vertex.vertices.x = m.mat[0] * x + m.mat[4] * y + m.mat[8] * z + m.mat[12];
    vertex.vertices.y = m.mat[1] * x + m.mat[5] * y + m.mat[9] * z + m.mat[13];
    vertex.vertices.z = m.mat[2] * x + m.mat[6] * y + m.mat[10] * z + m.mat[14];
}

}  // namespace

bool vxCanQueueQuads(const VXGLProgram* program) { return program && program->sendsOnlyMVP(); }

bool vxQueueQuads(VXGLProgram* program, GLuint texture, _vxBlendFunc blend, const _vxV3F_C4B_T2F_Quad* quads,
                  uint64_t count, bool flat) {
    if (!vxCanQueueQuads(program)) return false;
    QuadBatch& b = batch;
    if (b.generation != glStateGeneration()) {
        // A new context: the old names are not ours to delete, and what was queued was dropped.
        b.generation = glStateGeneration();
        b.vao = b.buffers[0] = b.buffers[1] = 0;
        b.count = 0;
    }
    if (b.queued.empty()) b.queued.resize(kQueueCapacity);
    vxMat4 projection, modelview;
    getMatrix(VX_PROJECTION, &projection);
    getMatrix(VX_MODELVIEW, &modelview);
    if (b.count && (b.program != program || b.texture != texture || !(b.blend == blend) ||
                    std::memcmp(&b.projection, &projection, sizeof projection) != 0))
        sendQueued();
    b.program = program;
    b.texture = texture;
    b.blend = blend;
    b.projection = projection;
    while (count) {
        if (b.count == kQueueCapacity) sendQueued();
        const uint64_t n = std::min(count, kQueueCapacity - b.count);
        _vxV3F_C4B_T2F_Quad* out = b.queued.data() + b.count;
        for (uint64_t i = 0; i < n; ++i) {
            out[i] = quads[i];
            for (_vxV3F_C4B_T2F* vertex : {&out[i].tl, &out[i].bl, &out[i].tr, &out[i].br})
                transform(*vertex, modelview, flat);
        }
        b.count += n;
        quads += n;
        count -= n;
    }
    if (b.count) glStateSetPendingDraws(&sendQueued);
    return true;
}
