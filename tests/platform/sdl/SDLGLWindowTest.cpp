// The desktop window in a real X session (a virtual X server of the test's own): shown, it
// fits the desktop's usable area at its aspect and stays resizable, and its drawable follows
// a resize. Skipped, with the reason, where Xvfb cannot start.

// GoogleTest
#include <gtest/gtest.h>

// SDL
#include <SDL2/SDL.h>

// Platform
#include "platform/GLWindow.h"
#include "tests/support/VirtualDisplay.h"

namespace {

TEST(SDLGLWindowTest, AShownWindowFitsTheDesktopAndResizes) {
    const VirtualDisplay& display = VirtualDisplay::shared();
    if (!display.isRunning()) GTEST_SKIP() << "no virtual X server: " << display.error();
    display.use();

    // The tablet's window is taller than this 1280 × 800 desktop; windows that fit keep their
    // size (LetterboxTest).
    auto window = platform::GLWindow::create({.width = 768, .height = 1024, .hidden = true});
    ASSERT_NE(window, nullptr);
    window->show();
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE) << "lost when the hidden window was shown";
    EXPECT_TRUE(window->isOnScreen());
    int width = 0, height = 0, x = -1, y = -1;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 800);
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    EXPECT_EQ(x, (1280 - 600) / 2) << "centred";

    SDL_SetWindowSize(sdlWindow, 900, 500);
    EXPECT_EQ(window->drawableWidth(), 900);
    EXPECT_EQ(window->drawableHeight(), 500);
}

}  // namespace
