// The desktop host in a real X session (a virtual X server of the test's own): a click on a
// resized window reaches the view through the letterbox, and F11 makes the window full
// screen. The events are the ones the window system would send, posted to SDL's queue.

// STD
#include <memory>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// SDL
#include <SDL2/SDL.h>

// Platform
#include "platform/Application.h"
#include "platform/GLWindow.h"
#include "platform/RunLoop.h"
#include "tests/support/VirtualDisplay.h"

namespace {

SDL_Event mouseButton(Uint32 type, Uint32 windowID, int x, int y) {
    SDL_Event event{};
    event.button = {.type = type, .windowID = windowID, .which = 0, .button = SDL_BUTTON_LEFT,
                    .state = Uint8(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED), .x = x, .y = y};
    return event;
}

/// On launch: opens a 300 × 400 point view's window, shows it, widens it to 800 × 400 and
/// posts a click at (400, 200) and (250, 100) and then F11; quits after the click.
class DesktopUser : public platform::ApplicationDelegate {
public:
    explicit DesktopUser(platform::Application& host) : host_(host) {}

    bool didFinishLaunching() override {
        window_ = platform::GLWindow::create({.width = 300, .height = 400, .hidden = true});
        if (!window_) return false;
        host_.setTouchMapping({300, 400});
        host_.setTouchSink([this](platform::TouchPhase phase, const platform::TouchSet& touches, const platform::TouchEvent&) {
            for (const platform::Touch* touch : touches) points.push_back(touch->locationInView());
            if (phase == platform::TouchPhase::Ended) platform::RunLoop::main().post([this] { host_.quit(); });
        });
        window_->show();
        sdlWindow = SDL_GL_GetCurrentWindow();
        SDL_SetWindowSize(sdlWindow, 800, 400);
        const Uint32 id = SDL_GetWindowID(sdlWindow);
        SDL_Event events[] = {mouseButton(SDL_MOUSEBUTTONDOWN, id, 400, 200), mouseButton(SDL_MOUSEBUTTONUP, id, 250, 100),
                              SDL_Event{}};
        events[2].key = {.type = SDL_KEYDOWN, .windowID = id, .state = SDL_PRESSED, .repeat = 0,
                         .keysym = {.scancode = SDL_SCANCODE_F11, .sym = SDLK_F11}};
        for (SDL_Event& event : events) SDL_PushEvent(&event);
        return true;
    }

    std::vector<CGPoint> points;
    SDL_Window* sdlWindow = nullptr;

private:
    platform::Application& host_;
    std::unique_ptr<platform::GLWindow> window_;
};

TEST(SDLApplicationTest, ClicksMapThroughTheLetterboxAndF11GoesFullScreen) {
    const VirtualDisplay& display = VirtualDisplay::shared();
    if (!display.isRunning()) GTEST_SKIP() << "no virtual X server: " << display.error();
    display.use();

    const auto host = platform::Application::create();
    DesktopUser user(*host);
    ASSERT_EQ(host->run(user), 0);
    // The 300 × 400 view fills the 800 × 400 window's height, between bars 250 wide.
    ASSERT_EQ(user.points.size(), 2u);
    EXPECT_DOUBLE_EQ(user.points[0].x, 150);
    EXPECT_DOUBLE_EQ(user.points[0].y, 200);
    EXPECT_DOUBLE_EQ(user.points[1].x, 0);
    EXPECT_DOUBLE_EQ(user.points[1].y, 100);
    EXPECT_TRUE(SDL_GetWindowFlags(user.sdlWindow) & SDL_WINDOW_FULLSCREEN);
}

}  // namespace
