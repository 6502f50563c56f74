#include "engine/runtime/VXGLStateCache.h"

// STD
#include <cassert>

// OpenGL ES 3: core glBindVertexArray stands in for the OES extension call Mesa does not export.
#include <GLES3/gl3.h>

// Vexel
#include "engine/runtime/vxMatrixStack.h"

namespace {

constexpr GLint kUnknown = -1;

/// What this thread's current context was last told. −1 means unknown: the next call reaches GL.
struct GLStateCache {
    GLint program = kUnknown;
    GLint boundTextures[kVXMaxActiveTexture] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                kUnknown, kUnknown, kUnknown, kUnknown};
    GLint blendSource = kUnknown;
    GLint blendDestination = kUnknown;
    GLuint vao = 0;
    bool attribEnabled[3] = {false, false, false};
};

thread_local GLStateCache cache;

}  // namespace

void glStateInvalidate() {
    freeMatrixStacks();
    const GLuint vao = cache.vao;
    cache = GLStateCache{};
    cache.vao = vao;
}

void glStateUseProgram(GLuint program) {
    if (static_cast<GLint>(program) == cache.program) return;
    cache.program = static_cast<GLint>(program);
    glUseProgram(program);
}

void glStateDeleteProgram(GLuint program) {
    if (static_cast<GLint>(program) == cache.program) cache.program = kUnknown;
    glDeleteProgram(program);
}

void glStateBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (static_cast<GLint>(sfactor) == cache.blendSource && static_cast<GLint>(dfactor) == cache.blendDestination) return;
    cache.blendSource = static_cast<GLint>(sfactor);
    cache.blendDestination = static_cast<GLint>(dfactor);
    glStateSetBlending(sfactor, dfactor);
}

void glStateSetBlending(GLenum sfactor, GLenum dfactor) {
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void glStateBindTexture2DN(GLuint unit, GLuint texture) {
    assert(unit < kVXMaxActiveTexture && "glStateBindTexture2DN: texture unit beyond 15");
    if (unit >= kVXMaxActiveTexture) return;
    if (cache.boundTextures[unit] == static_cast<GLint>(texture)) return;
    cache.boundTextures[unit] = static_cast<GLint>(texture);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void glStateBindTexture2D(GLuint texture) { glStateBindTexture2DN(0, texture); }

void glStateDeleteTexture(GLuint texture) {
    // GL unbinds a deleted texture from every unit, so a reused name must bind again on any of them.
    for (GLint& bound : cache.boundTextures)
        if (bound == static_cast<GLint>(texture)) bound = kUnknown;
    glDeleteTextures(1, &texture);
}

void glStateBindVAO(GLuint vao) {
    if (cache.vao == vao) return;
    cache.vao = vao;
    glBindVertexArray(vao);
}

void glStateEnableVertexAttribs(uint32_t flags) {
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
