#pragma once
// The OpenGL ES 3 core calls that stand in for ES 2 extensions Mesa does not export. The
// context is ES 3.x (a superset of ES 2.0), so these are there whenever a context is:
//   glGenVertexArrays, glBindVertexArray, glDeleteVertexArrays,
//   GL_VERTEX_ARRAY_BINDING                        for OES_vertex_array_object
//   glMapBufferRange, glUnmapBuffer, GL_MAP_*_BIT  for OES_mapbuffer, EXT_map_buffer_range
//   glRenderbufferStorageMultisample, GL_MAX_SAMPLES,
//   glBlitFramebuffer, GL_READ_FRAMEBUFFER,
//   GL_DRAW_FRAMEBUFFER, GL_READ_FRAMEBUFFER_BINDING  for APPLE_framebuffer_multisample
//   glInvalidateFramebuffer                        for EXT_discard_framebuffer
//   GL_RGBA8                                       for OES_rgb8_rgba8
//   GL_UNSIGNED_INT indices                        for OES_element_index_uint
//   glFenceSync, glClientWaitSync, glDeleteSync    for APPLE_sync
// Only files that make one of these calls include this header; the rest use platform/GL.h.

#include "platform/GL.h"

#include <GLES3/gl3.h>
