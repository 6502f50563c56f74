#pragma once
// The GL context a benchmark draws or uploads with: a hidden window whose context stays
// current while the returned owner lives. Uses SDL's offscreen driver unless the caller's
// environment chose another. Benchmarks that draw in points load the tests' pixel
// projection (loadPixelProjection) over the same size.

// STD
#include <cstdlib>
#include <memory>

// Platform
#include "platform/GLWindow.h"
#include "tests/support/PixelProjection.h"

/// A current context on a hidden width × height window, or null when GL is not available
/// (the benchmark then skips).
inline std::unique_ptr<platform::GLWindow> openBenchGLContext(int width = 16, int height = 16) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = platform::GLWindow::create({.title = "bench", .width = width, .height = height, .hidden = true});
    if (window) window->makeCurrent();
    return window;
}
