#pragma once
// A drawing fixture whose points are the window's pixels: GLTest with the built-in programs
// made afresh on its context, the pixel projection loaded and the framebuffer cleared to
// opaque black; the texture and shader caches and the director are purged afterwards.

// Tests
#include "tests/support/GLTest.h"

class PixelGLTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
