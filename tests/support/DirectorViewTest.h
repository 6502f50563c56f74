#pragma once
// Fixture for tests that need the director drawing for real: the director with a GL view
// (a real GL ES context) on a phone of 320 × 480 points at the content scale asked for,
// the 2-D projection, and the main run loop on its manual clock, one frame per 1/60 s.

// GoogleTest
#include <gtest/gtest.h>

// Vexel
#include "engine/runtime/VXDirectorIOS.h"
#include "engine/runtime/VXGLView.h"
#include "engine/base/VXTypes.h"

class DirectorViewTest : public ::testing::Test {
protected:
    static constexpr double kStart = 100;
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override { setUpDirector(1); }
    void TearDown() override;

    /// A new director and view at content scale 1 or 2 (on a retina phone).
    void setUpDirector(int scale);
    /// One display-link frame: scheduler tick, scene switch, draw, present.
    void frame();
    void frames(int count);
    /// The RGBA bytes at (x, y) pixels of the bound framebuffer, y counted from the bottom.
    static _vxColor4B readPixel(int x, int y);
    /// The RGBA bytes at (x, y) pixels of the last presented frame, y counted from the bottom.
    _vxColor4B screenPixel(int x, int y) const;

    double now = kStart;
    VXDirectorIOS* director = nullptr;
    Ref<VXGLView> view;
};
