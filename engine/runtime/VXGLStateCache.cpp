#include "engine/runtime/VXGLStateCache.h"

// STD
#include <algorithm>
#include <cassert>

// OpenGL ES 3: core glBindVertexArray stands in for the OES extension call Mesa does not export.
#include "platform/GLExtensions.h"

// Vexel
#include "engine/base/vxMatrixStack.h"

namespace {

constexpr GLint kUnknown = -1;
/// No vertex array object has this name: the next glStateBindVAO reaches GL.
constexpr GLuint kUnknownVAO = ~GLuint(0);

/// What this thread's current context was last told. −1 means unknown: the next call reaches GL.
struct GLStateCache {
    GLint program = kUnknown;
    GLint boundTextures[kVXMaxActiveTexture] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                kUnknown, kUnknown, kUnknown, kUnknown};
    GLint blendSource = kUnknown;
    GLint blendDestination = kUnknown;
    GLint blending = kUnknown;  // 0 off, 1 on
    GLint glBlendSource = kUnknown, glBlendDestination = kUnknown;  // the factors GL holds
    GLint activeUnit = kUnknown;
    GLuint vao = kUnknownVAO;
    bool attribEnabled[3] = {false, false, false};
};

thread_local GLStateCache cache;

/// Textures kept for reuse by storage, oldest first. Labels re-rendered while a score counts
/// up free and make a texture of the same size every frame; reusing one spares GL a new
/// name and a new allocation.
struct RecycledTexture {
    GLuint name;
    GLsizei width, height;
    GLenum format, type;
};
constexpr size_t kMaxRecycledTextures = 4;
struct TextureRecycler {
    RecycledTexture kept[kMaxRecycledTextures];
    size_t count = 0;
};
thread_local TextureRecycler recycler;

thread_local void (*pendingDraws)() = nullptr;
thread_local uint64_t generation = 0;

/// Runs the queued draws before anything else reaches GL; cleared first, so the flush may use this cache.
inline void sendPendingDraws() {
    if (!pendingDraws) return;
    void (*const flush)() = pendingDraws;
    pendingDraws = nullptr;
    flush();
}

}  // namespace

uint64_t glStateGeneration() { return generation; }

void glStateSetPendingDraws(void (*flush)()) { pendingDraws = flush; }

void glStateFlush() { sendPendingDraws(); }

void glStateInvalidate() {
    pendingDraws = nullptr;
    ++generation;
    freeMatrixStacks();
    // The vertex array object too: a new context reuses the names of the last one.
    cache = GLStateCache{};
    recycler.count = 0;
}

void glStateUseProgram(GLuint program) {
    sendPendingDraws();
    if (static_cast<GLint>(program) == cache.program) return;
    cache.program = static_cast<GLint>(program);
    glUseProgram(program);
}

void glStateDeleteProgram(GLuint program) {
    sendPendingDraws();
    if (static_cast<GLint>(program) == cache.program) cache.program = kUnknown;
    glDeleteProgram(program);
}

void glStateBlendFunc(GLenum sfactor, GLenum dfactor) {
    sendPendingDraws();
    if (static_cast<GLint>(sfactor) == cache.blendSource && static_cast<GLint>(dfactor) == cache.blendDestination) return;
    cache.blendSource = static_cast<GLint>(sfactor);
    cache.blendDestination = static_cast<GLint>(dfactor);
    // Only what differs reaches GL: the switch, and the factors while blending is on.
    const bool on = !(sfactor == GL_ONE && dfactor == GL_ZERO);
    if (cache.blending != GLint(on)) {
        cache.blending = GLint(on);
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    if (on && (cache.glBlendSource != GLint(sfactor) || cache.glBlendDestination != GLint(dfactor))) {
        cache.glBlendSource = GLint(sfactor);
        cache.glBlendDestination = GLint(dfactor);
        glBlendFunc(sfactor, dfactor);
    }
}

void glStateSetBlending(GLenum sfactor, GLenum dfactor) {
    sendPendingDraws();
    // Sent whatever the cache holds; the next cached call starts from what GL now has.
    cache.blendSource = cache.blendDestination = kUnknown;
    cache.blending = kUnknown;
    cache.glBlendSource = cache.glBlendDestination = kUnknown;
    glStateBlendFunc(sfactor, dfactor);
}

void glStateBindTexture2DN(GLuint unit, GLuint texture) {
    sendPendingDraws();
    assert(unit < kVXMaxActiveTexture && "glStateBindTexture2DN: texture unit beyond 15");
    if (unit >= kVXMaxActiveTexture) return;
    if (cache.boundTextures[unit] == static_cast<GLint>(texture)) return;
    cache.boundTextures[unit] = static_cast<GLint>(texture);
    if (cache.activeUnit != static_cast<GLint>(unit)) {
        cache.activeUnit = static_cast<GLint>(unit);
        glActiveTexture(GL_TEXTURE0 + unit);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
}

void glStateBindTexture2D(GLuint texture) { glStateBindTexture2DN(0, texture); }

void glStateDeleteTexture(GLuint texture) {
    sendPendingDraws();
    // GL unbinds a deleted texture from every unit, so a reused name must bind again on any of them.
    for (GLint& bound : cache.boundTextures)
        if (bound == static_cast<GLint>(texture)) bound = kUnknown;
    glDeleteTextures(1, &texture);
}

void glStateRecycleTexture(GLuint texture, GLsizei width, GLsizei height, GLenum format, GLenum type) {
    sendPendingDraws();
    if (!texture) return;
    if (recycler.count == kMaxRecycledTextures) {
        glStateDeleteTexture(recycler.kept[0].name);
        std::copy(recycler.kept + 1, recycler.kept + recycler.count, recycler.kept);
        --recycler.count;
    }
    recycler.kept[recycler.count++] = {texture, width, height, format, type};
}

GLuint glStateTakeRecycledTexture(GLsizei width, GLsizei height, GLenum format, GLenum type) {
    sendPendingDraws();
    for (size_t i = 0; i < recycler.count; ++i) {
        const RecycledTexture& kept = recycler.kept[i];
        if (kept.width != width || kept.height != height || kept.format != format || kept.type != type) continue;
        const GLuint name = kept.name;
        std::copy(recycler.kept + i + 1, recycler.kept + recycler.count, recycler.kept + i);
        --recycler.count;
        glStateBindTexture2D(name);
        return name;
    }
    return 0;
}

void glStateDeleteRecycledTextures() {
    sendPendingDraws();
    for (size_t i = 0; i < recycler.count; ++i) glStateDeleteTexture(recycler.kept[i].name);
    recycler.count = 0;
}

void glStateBindVAO(GLuint vao) {
    sendPendingDraws();
    if (cache.vao == vao) return;
    cache.vao = vao;
    glBindVertexArray(vao);
}

void glStateEnableVertexAttribs(uint32_t flags) {
    sendPendingDraws();
    // Attribute enables live in the bound vertex array object; ours are those of object 0.
    glStateBindVAO(0);
    for (GLuint index = 0; index < 3; ++index) {
        const bool enabled = (flags & (1u << index)) != 0;
        if (enabled == cache.attribEnabled[index]) continue;
        cache.attribEnabled[index] = enabled;
        if (enabled)
            glEnableVertexAttribArray(index);
        else
            glDisableVertexAttribArray(index);
    }
}

void glStateEnable(uint32_t) {}
