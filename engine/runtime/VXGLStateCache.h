#pragma once
// The GL state that every draw sets (program, blend pair, 2-D texture per unit, vertex
// array object, the three vertex attribute enables), remembered so that GL is called
// only when a value changes. Drawing code changes this state only through these functions.
//
// One cache per thread, which is one cache per GL context: the main context lives on the
// main thread and the asynchronous texture loader's context on its own thread, so neither
// sees the other's bindings. A thread that makes a different context current (or lets
// someone else change this state) calls glStateInvalidate first.
//
// Each function is an integer compare and at most two GL calls; nothing allocates. Draws
// queued for batching (vxQuadBatch) go out before any of them acts.

// STD
#include <cstdint>

// Platform
#include "platform/GL.h"

/// Bits of glStateEnableVertexAttribs; the attribute indices are 0, 1 and 2.
enum : uint32_t {
    kVXVertexAttribFlag_None = 0,
    kVXVertexAttribFlag_Position = 1 << 0,
    kVXVertexAttribFlag_Color = 1 << 1,
    kVXVertexAttribFlag_TexCoords = 1 << 2,
    kVXVertexAttribFlag_PosColorTex = kVXVertexAttribFlag_Position | kVXVertexAttribFlag_Color | kVXVertexAttribFlag_TexCoords,
};

/// Texture units the cache tracks (0 .. 15).
inline constexpr int kVXMaxActiveTexture = 16;

/// Forgets everything (next calls reach GL) and frees this thread's matrix stacks; no GL call.
/// Queued draws are dropped, not sent.
void glStateInvalidate();
/// Counts glStateInvalidate calls on this thread: GL names made under an older count may
/// belong to a context that is gone.
uint64_t glStateGeneration();

/// The generation a GL object's names were made in, kept by their owner. Once this thread's
/// state is invalidated (the director ended, another context made current) the names belong
/// to a context that is gone, and the same numbers may already name the next context's
/// objects: the owner then neither deletes nor hands them on, and the names go with their context.
struct VXGLGeneration {
    uint64_t value = glStateGeneration();
    /// Whether names made in this generation still belong to this thread's current context.
    bool isCurrent() const { return value == glStateGeneration(); }
};
/// Registers draws queued but not yet sent: flush runs (once, then is forgotten) before the
/// next function here changes or sends anything, and on glStateFlush, so GL sees every draw
/// in order. Code that reaches GL around this cache (framebuffers, clears, viewport, stencil,
/// reading pixels) calls glStateFlush first.
void glStateSetPendingDraws(void (*flush)());
/// Sends the queued draws, if any.
void glStateFlush();
void glStateUseProgram(GLuint program);
/// Forgets the cached program when it is this one, then deletes it.
void glStateDeleteProgram(GLuint program);
/// (GL_ONE, GL_ZERO) turns blending off; any other pair turns it on with those factors.
void glStateBlendFunc(GLenum sfactor, GLenum dfactor);
/// Uncached: sets the blending for the pair directly.
void glStateSetBlending(GLenum sfactor, GLenum dfactor);
/// Binds to GL_TEXTURE_2D of unit (0 .. 15); leaves that unit active when it binds.
void glStateBindTexture2DN(GLuint unit, GLuint texture);
void glStateBindTexture2D(GLuint texture);
/// Forgets unit 0's cached name when it is this one, then deletes the texture.
void glStateDeleteTexture(GLuint texture);
/// Keeps a texture with this level-0 storage for glStateTakeRecycledTexture instead of
/// deleting it; the oldest kept one is deleted when four are kept. Forgotten by glStateInvalidate.
void glStateRecycleTexture(GLuint texture, GLsizei width, GLsizei height, GLenum format, GLenum type);
/// A kept texture with exactly this storage, bound to unit 0 (its pixels are stale); 0 when none.
GLuint glStateTakeRecycledTexture(GLsizei width, GLsizei height, GLenum format, GLenum type);
/// Deletes the kept textures, with their context current: the director's end, before it invalidates.
void glStateDeleteRecycledTextures();
void glStateBindVAO(GLuint vao);
/// Enables exactly the attributes whose flag bits are set, after unbinding any vertex array object.
void glStateEnableVertexAttribs(uint32_t flags);
/// Kept for drawing code that hands over its node's server-state flags; blending is glStateBlendFunc's.
void glStateEnable(uint32_t flags);
