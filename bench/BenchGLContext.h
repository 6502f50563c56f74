#pragma once
// The GL context a benchmark draws or uploads with: a hidden window whose context stays
// current while the returned owner lives. Uses SDL's offscreen driver unless the caller's
// environment chose another. Benchmarks that draw in points load the tests' pixel
// projection (loadPixelProjection) over the same size.

// STD
#include <cstdlib>
#include <memory>

// Google Benchmark
#include <benchmark/benchmark.h>

// Vexel
#include "engine/runtime/VXGLStateCache.h"
#include "platform/GLWindow.h"
#include "tests/support/PixelProjection.h"

/// A current context on a hidden width × height window with stencilBits of stencil, or null
/// when GL is not available (the benchmark then skips).
inline std::unique_ptr<platform::GLWindow> openBenchGLContext(int width = 16, int height = 16, int stencilBits = 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = platform::GLWindow::create(
        {.title = "bench", .width = width, .height = height, .hidden = true, .stencilBits = stencilBits});
    if (window) window->makeCurrent();
    return window;
}

/// openBenchGLContext for a benchmark that draws in points: the GL state cache forgotten and
/// the pixel projection loaded over width × height. Null (and the benchmark marked skipped)
/// when GL is not available.
inline std::unique_ptr<platform::GLWindow> openBenchDrawingContext(benchmark::State& state, int width, int height,
                                                                  int stencilBits = 0) {
    auto window = openBenchGLContext(width, height, stencilBits);
    if (!window) {
        state.SkipWithError("no OpenGL ES context");
        return nullptr;
    }
    glStateInvalidate();
    loadPixelProjection(width, height);
    return window;
}
