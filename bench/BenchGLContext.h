#pragma once
// The GL context a benchmark draws or uploads with: a hidden window whose context stays
// current while the returned owner lives. Uses SDL's offscreen driver unless the caller's
// environment chose another.

// STD
#include <cstdlib>
#include <memory>

// Platform
#include "platform/GLWindow.h"

/// A current context, or null when GL is not available (the benchmark then skips).
inline std::unique_ptr<platform::GLWindow> openBenchGLContext() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = platform::GLWindow::create({.title = "bench", .width = 16, .height = 16, .hidden = true});
    if (window) window->makeCurrent();
    return window;
}
