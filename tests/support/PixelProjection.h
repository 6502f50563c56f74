#pragma once
// The projection tests and benchmarks draw with when no director has loaded one: one point
// per pixel. Header-only and free of GoogleTest so the benchmarks can use it too.

// Vexel
#include "engine/base/vxMat4.h"
#include "engine/base/vxMatrixStack.h"
#include "platform/GL.h"

/// Viewport of width × height pixels, an orthographic projection over it (depth ±1024, as the
/// director's) and an identity model-view, which is left the current matrix mode.
inline void loadPixelProjection(int width, int height) {
    glViewport(0, 0, width, height);
    vxMat4 ortho;
    mat4Orthographic(&ortho, 0, float(width), 0, float(height), -1024, 1024);
    matrixMode(VX_PROJECTION);
    loadIdentity();
    multMatrix(&ortho);
    matrixMode(VX_MODELVIEW);
    loadIdentity();
}
