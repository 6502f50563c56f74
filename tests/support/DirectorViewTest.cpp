/*
 * Sets up and tears down the fixture's director and view, steps frames, and reads pixels back.
 * setUpDirector picks the phone profile for the scale and puts the main run loop on a manual clock
 * before it makes the view and wires the director to it. frame moves that clock on by one frame.
 * Pixels come from the bound framebuffer or from the view's last presented frame.
 */
#include "tests/support/DirectorViewTest.h"

// STD
#include <vector>

// Platform
#include "platform/GL.h"
#include "platform/MainScreen.h"
#include "platform/RunLoop.h"

// Vexel
#include "engine/runtime/VXGLStateCache.h"

void DirectorViewTest::setUpDirector(int scale) {
    platform::MainScreen::setProfile(*platform::DeviceProfile::named(scale == 2 ? "phone-retina" : "phone"));
    platform::RunLoop::main().useManualClock(kStart);
    now = kStart;
    view = VXGLView::viewWithFrame(platform::MainScreen::bounds(), kEAGLColorFormatRGBA8);
    ASSERT_TRUE(view) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen set?)";
    director = static_cast<VXDirectorIOS*>(VXDirector::sharedDirector());
    director->setView(view.get());
    director->setProjection(kVXDirectorProjection2D);
    if (scale == 2) {
        ASSERT_TRUE(director->enableRetinaDisplay(true));
    }
    view->layoutSubviews();
    director->startAnimation();
}

void DirectorViewTest::TearDown() {
    VXDirector::purgeSharedDirector();
    view.reset();
}

void DirectorViewTest::frame() {
    now += kFrame;
    platform::RunLoop::main().advanceTo(now);
}

void DirectorViewTest::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

_vxColor4B DirectorViewTest::readPixel(int x, int y) {
    _vxColor4B pixel;
    // Cached GL state is flushed first so that glReadPixels sees it.
    glStateFlush();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

_vxColor4B DirectorViewTest::screenPixel(int x, int y) const {
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = view->readPixels(width, height);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << "(" << x << ", " << y << ") is off the " << width << " x " << height << " frame";
        return {};
    }
    // The view's rows run top-down, so y is flipped: in a 320 × 480 frame, y 0 reads row 479, at
    // byte (479 × 320 + x) × 4.
    const uint8_t* p = pixels.data() + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}
