#include "engine/graphics/vxQuadBatch.h"

// STD
#include <algorithm>
#include <cstring>
#include <vector>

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
/// Runs of one program, texture, blend pair and projection queued before they must go out.
constexpr size_t kRunCapacity = 64;
/// Quads in the streamed vertex buffer, the most 16-bit indices reach: it is orphaned once per
/// this many quads drawn rather than once per draw.
constexpr uint64_t kBufferCapacity = 16384;

/// Queued quads first … first + count − 1, drawn with one program, texture, blend pair and projection.
struct Run {
    // The program and texture outlive the queue: deleting either goes through the state
    // cache, which sends the queue first.
    VXGLProgram* program;
    GLuint texture;
    _vxBlendFunc blend;
    vxMat4 projection;
    uint64_t first;
    uint64_t count;
};

struct QuadBatch {
    std::vector<_vxV3F_C4B_T2F_Quad> queued;  ///< kQueueCapacity quads once made; the first count are queued
    uint64_t count = 0;
    Run runs[kRunCapacity];
    size_t runCount = 0;
    // The streamed buffers, made on the first draw of each context (state cache generation).
    uint64_t generation = 0;
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    uint64_t written = 0;  ///< quads written since the vertex buffer was last orphaned
    uint64_t uploads = 0;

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

/// Writes the queued quads after those already in the vertex buffer, orphaning it when they
/// do not fit; answers where they start.
uint64_t uploadQueued(QuadBatch& b) {
    glBindBuffer(GL_ARRAY_BUFFER, b.buffers[0]);
    // Writes go past what earlier draws read, so GL need not wait for them; at the end the
    // buffer is orphaned and writing starts again at the front. A copy costs Mesa's software
    // GL the same CPU and allocations as an unsynchronised mapping (bench/LoneQuadBench.cpp),
    // in one call instead of three.
    if (b.written + b.count > kBufferCapacity) {
        b.written = 0;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kBufferCapacity * kQuadBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(b.written * kQuadBytes), GLsizeiptr(b.count * kQuadBytes),
                    b.queued.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++b.uploads;
    const uint64_t start = b.written;
    b.written += b.count;
    return start;
}

/// Every queued run in order, after one upload of all their quads.
void sendQueued() {
    QuadBatch& b = batch;
    if (b.count == 0) return;
    glStateSetPendingDraws(nullptr);
    if (!b.vao) makeBuffers(b);
    const uint64_t start = uploadQueued(b);
    glStateBindVAO(b.vao);
    for (size_t i = 0; i < b.runCount; ++i) {
        const Run& run = b.runs[i];
        run.program->use();
        run.program->setUniformLocationWithMatrix4fv(run.program->uniform(kVXUniformMVPMatrix), run.projection.mat, 1);
        glStateBindTexture2D(run.texture);
        glStateBlendFunc(run.blend.src, run.blend.dst);
        const auto firstIndex = reinterpret_cast<const void*>(uintptr_t((start + run.first) * 6 * sizeof(GLushort)));
        glDrawElements(GL_TRIANGLES, GLsizei(run.count * 6), GL_UNSIGNED_SHORT, firstIndex);
        ++__vxNumberOfDraws;
    }
    b.count = 0;
    b.runCount = 0;
}

/// The run queued quads join: the last one when drawn the same way, else a new one.
Run& runFor(QuadBatch& b, VXGLProgram* program, GLuint texture, _vxBlendFunc blend, const vxMat4& projection) {
    if (b.runCount) {
        Run& last = b.runs[b.runCount - 1];
        if (last.program == program && last.texture == texture && last.blend == blend &&
            std::memcmp(&last.projection, &projection, sizeof projection) == 0)
            return last;
    }
    if (b.runCount == kRunCapacity) sendQueued();
    Run& run = b.runs[b.runCount++];
    run = {program, texture, blend, projection, b.count, 0};
    return run;
}

void transform(_vxV3F_C4B_T2F& vertex, const vxMat4& m, bool flat) {
    const float x = vertex.vertices.x, y = vertex.vertices.y, z = flat ? 0.0f : vertex.vertices.z;
    vertex.vertices.x = m.mat[0] * x + m.mat[4] * y + m.mat[8] * z + m.mat[12];
    vertex.vertices.y = m.mat[1] * x + m.mat[5] * y + m.mat[9] * z + m.mat[13];
    vertex.vertices.z = m.mat[2] * x + m.mat[6] * y + m.mat[10] * z + m.mat[14];
}

/// Whether every corner of quad lies beyond one side of the view, so that it covers no pixel:
/// it is dropped, and neither costs vertices nor splits the runs around it (panels waiting
/// off screen are drawn every frame). Depth is not looked at.
bool outsideView(const _vxV3F_C4B_T2F_Quad& quad, const vxMat4& projection) {
    bool left = true, right = true, below = true, above = true;
    for (const _vxV3F_C4B_T2F* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        vxVec4 clip{vertex->vertices.x, vertex->vertices.y, vertex->vertices.z, 1};
        vec4Transform(&clip, &clip, &projection);
        left = left && clip.x < -clip.w;
        right = right && clip.x > clip.w;
        below = below && clip.y < -clip.w;
        above = above && clip.y > clip.w;
    }
    return left || right || below || above;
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
        b.runCount = 0;
    }
    if (b.queued.empty()) b.queued.resize(kQueueCapacity);
    vxMat4 projection, modelview;
    getMatrix(VX_PROJECTION, &projection);
    getMatrix(VX_MODELVIEW, &modelview);
    while (count) {
        if (b.count == kQueueCapacity) sendQueued();
        const uint64_t n = std::min(count, kQueueCapacity - b.count);
        const uint64_t at = b.count;
        _vxV3F_C4B_T2F_Quad* out = b.queued.data() + at;
        uint64_t kept = 0;
        for (uint64_t i = 0; i < n; ++i) {
            out[kept] = quads[i];
            for (_vxV3F_C4B_T2F* vertex : {&out[kept].tl, &out[kept].bl, &out[kept].tr, &out[kept].br})
                transform(*vertex, modelview, flat);
            if (!outsideView(out[kept], projection)) ++kept;
        }
        if (kept) {
            Run& run = runFor(b, program, texture, blend, projection);
            // Starting a run may have sent the queue: the kept quads then move to its front.
            if (b.count != at) std::memmove(b.queued.data() + b.count, out, kept * kQuadBytes);
            run.count += kept;
            b.count += kept;
        }
        quads += n;
        count -= n;
    }
    if (b.count) glStateSetPendingDraws(&sendQueued);
    return true;
}

uint64_t vxQuadBatchUploads() { return batch.uploads; }
