/*
 * Reads one pending GL error, which clears that flag, and prints it only when nonzero.
 */
#include "engine/runtime/vxGLError.h"

// STD
#include <cstdio>

// Platform
#include "platform/GL.h"

void vxPrintGLError(const char* operation, int line) {
    const GLenum error = glGetError();
    if (error) std::printf("OpenGL error 0x%04X in %s %d\n", error, operation, line);
}
