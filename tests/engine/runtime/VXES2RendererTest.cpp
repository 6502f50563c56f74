// Presenting in a real X session (a virtual X server of the test's own): whatever size the
// window is given, the drawable is shown at its own aspect between black bars. The pixels are
// read back from the X server, as shown on the desktop. And presenting where nobody sees the
// window (SDL's offscreen driver): the driver's memory stays as it was after a few frames.

// STD
#include <cstddef>
#include <memory>

// The heap's bytes in use: AddressSanitizer's count in the test build, the C library's without it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define GLINTOR_ASAN_HEAP 1
#endif
#endif
#ifndef GLINTOR_ASAN_HEAP
#include <malloc.h>
#endif

// GoogleTest
#include <gtest/gtest.h>

// SDL and X11, to resize the window and read what the server shows.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Vexel
#include "engine/runtime/VXES2Renderer.h"
#include "platform/GL.h"
#include "platform/GLWindow.h"
#include "tests/support/VirtualDisplay.h"

namespace {

/// The window's pixels as the X server shows them, once every request drawing them is done.
struct WindowImage {
    explicit WindowImage(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
        // GL presents on SDL's own connection: sync that one.
        XSync(info.info.x11.display, False);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
        image.reset(XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap));
    }
    /// 0xRRGGBB at (x, y) from the top left.
    unsigned long pixel(int x, int y) const { return XGetPixel(image.get(), x, y) & 0xFFFFFF; }

    struct Free {
        void operator()(XImage* i) const { XDestroyImage(i); }
    };
    std::unique_ptr<XImage, Free> image;
};

TEST(VXES2RendererTest, ThePictureIsLetterboxedAtItsAspectInAResizedWindow) {
    const VirtualDisplay& display = VirtualDisplay::shared();
    if (!display.isRunning()) GTEST_SKIP() << "no virtual X server: " << display.error();
    // SDL's video driver is chosen once per process.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "an earlier test of this process started SDL's video on '" << driver << "'";
    display.use();

    Ref<VXES2Renderer> renderer = VXES2Renderer::rendererWithDepthFormat(0, GL_RGBA8_OES, nullptr, false, 0, {100, 200});
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->resizeFromLayer({100, 200}));
    renderer->context()->show();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // X reads back only what lies on the screen.
    SDL_SetWindowPosition(window, 0, 0);

    constexpr unsigned long kRed = 0xFF0000, kBlack = 0;
    struct Case {
        int width, height;
        int left, top, right, bottom;  // the picture, from the top left, right and bottom excluded
    };
    const Case cases[] = {
        {400, 200, 150, 0, 250, 200},   // wide: bars left and right
        {200, 600, 0, 100, 200, 500},   // tall: bars above and below, picture scaled 2×
        {100, 200, 0, 0, 100, 200},     // the drawable's own aspect: no bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SDL_SetWindowSize(window, c.width, c.height);
        // The GL surface takes the window's new size at a swap: the frame after it is the first
        // of the new size, as in a running game.
        for (int frame = 0; frame < 2; ++frame) {
            glBindFramebuffer(GL_FRAMEBUFFER, renderer->defaultFramebuffer());
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            renderer->present(false, false);
        }
        glFinish();
        const WindowImage shown(window);
        ASSERT_TRUE(shown.image);
        const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
        EXPECT_EQ(shown.pixel(midX, midY), kRed);
        EXPECT_EQ(shown.pixel(c.left + 1, c.top + 1), kRed);
        EXPECT_EQ(shown.pixel(c.right - 2, c.bottom - 2), kRed);
        if (c.left > 0) {
            EXPECT_EQ(shown.pixel(c.left - 2, midY), kBlack);
            EXPECT_EQ(shown.pixel(c.right + 1, midY), kBlack);
        }
        if (c.top > 0) {
            EXPECT_EQ(shown.pixel(midX, c.top - 2), kBlack);
            EXPECT_EQ(shown.pixel(midX, c.bottom + 1), kBlack);
        }
    }
}

/// Bytes the program's heap holds in use, the GL driver's allocations included (freed ones
/// that AddressSanitizer keeps in quarantine are not in use).
size_t heapInUse() {
#ifdef GLINTOR_ASAN_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

/// A program that fills the triangles of attribute 0 with the uniform colour "c".
GLuint fillProgram() {
    const char* vertex = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fragment = "precision mediump float; uniform vec4 c; void main() { gl_FragColor = c; }";
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    return program;
}

TEST(VXES2RendererTest, FramesNobodySeesHoldNoMoreMemoryAfterHundredsThanAfterAFew) {
    Ref<VXES2Renderer> renderer = VXES2Renderer::rendererWithDepthFormat(0, GL_RGB565, nullptr, false, 0, {375, 667});
    ASSERT_TRUE(renderer);
    ASSERT_FALSE(renderer->context()->isOnScreen()) << "SDL_VIDEODRIVER=offscreen is not set";
    ASSERT_TRUE(renderer->resizeFromLayer({750, 1334}));
    const GLuint program = fillProgram();
    glUseProgram(program);
    const GLint colour = glGetUniformLocation(program, "c");
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    // A frame as a game's: screen-sized layers, each with its vertices sent afresh.
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            glClear(GL_COLOR_BUFFER_BIT);
            for (int layer = 0; layer < 20; ++layer) {
                const GLfloat screen[] = {-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1};
                glBufferData(GL_ARRAY_BUFFER, sizeof screen, screen, GL_STREAM_DRAW);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
                glUniform4f(colour, GLfloat(layer) / 20, 0, 0, 1);
                glDrawArrays(GL_TRIANGLES, 0, 6);
            }
            renderer->present(false, false);
        }
    };
    frames(100);
    const size_t afterAFew = heapInUse();
    frames(400);
    const size_t afterHundreds = heapInUse();
    // Frame after frame queued in the driver held some 180 KB each here.
    EXPECT_LT(afterHundreds, afterAFew + 8 * 1024 * 1024)
        << "after 100 frames " << afterAFew / 1024 << " KB, after 500 " << afterHundreds / 1024 << " KB";
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
}

}  // namespace
