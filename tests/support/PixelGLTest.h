#pragma once
// A drawing fixture whose points are the window's pixels: GLTest with the built-in programs
// made afresh on its context, the pixel projection loaded and the framebuffer cleared to
// opaque black; the texture and shader caches and the director are purged afterwards.

// STD
#include <cstdint>
#include <vector>

// Tests
#include "tests/support/GLTest.h"

class VXTexture2D;

class PixelGLTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

/// A texture of equal vertical stripes, one per colour, each stripeWidth × height pixels
/// (straight alpha in, premultiplied on upload); nearest filtering so stripes do not bleed.
/// Held by the shared texture cache.
VXTexture2D* stripesTexture(const std::vector<_vxColor4B>& colours, uint32_t stripeWidth, uint32_t height);
