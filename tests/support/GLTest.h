#pragma once
// Fixture for tests that draw: a hidden window with a real OpenGL ES context
// (Mesa, through SDL's offscreen driver in CI), current for the whole test, and the
// engine's GL state cache and matrix stacks started afresh for it.

// STD
#include <memory>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/GL.h"
#include "platform/GLWindow.h"
#include "engine/base/VXTypes.h"
#include "tests/support/PixelProjection.h"

class GLTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override;

    /// The RGBA bytes at (x, y) of the current framebuffer, y counted from the bottom.
    static _vxColor4B readPixel(int x, int y);

    /// The GL programs that exist in the context's share group (names are handed out from 1 up).
    static int programsInGL();

    /// Stencil bits of the window's framebuffer; fixtures that need a stencil buffer set it
    /// before SetUp (in their constructor).
    int stencilBits_ = 0;
    std::unique_ptr<platform::GLWindow> window_;
};
