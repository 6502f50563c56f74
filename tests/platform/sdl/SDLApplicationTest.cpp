// The desktop host in a real X session (a virtual X server of the test's own): a click on a
// resized window reaches the view through the letterbox, and F11 makes the window full
// screen. The events are the ones the window system would send, posted to SDL's queue.
// With and without a window manager, the picture and the clicks follow the size the window
// really has after maximising, full screen and leaving it, not the size SDL asked for.

// STD
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// SDL and X11, to ask the server the window's real size.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

// Platform
#include "platform/Application.h"
#include "platform/GLWindow.h"
#include "platform/Letterbox.h"
#include "platform/RunLoop.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WindowManager.h"

namespace {

SDL_Event mouseButton(Uint32 type, Uint32 windowID, int x, int y) {
    SDL_Event event{};
    event.button = {.type = type, .windowID = windowID, .which = 0, .button = SDL_BUTTON_LEFT,
                    .state = Uint8(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED), .x = x, .y = y};
    return event;
}

SDL_Event f11(Uint32 windowID) {
    SDL_Event event{};
    event.key = {.type = SDL_KEYDOWN, .windowID = windowID, .state = SDL_PRESSED, .repeat = 0,
                 .keysym = {.scancode = SDL_SCANCODE_F11, .sym = SDLK_F11}};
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
                              f11(id)};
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

/// The window's size as the X server has it.
CGSize serverSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return {};
    return {double(attributes.width), double(attributes.height)};
}

/// What one step did to the window, once it settled, and where a click on the button landed.
struct StepResult {
    std::string step;
    CGSize before, after;        ///< the server's size before the step and once it settled
    int drawableWidth = 0, drawableHeight = 0;
    std::optional<CGPoint> click;  ///< the view point the click on the button reached
};

/// On launch: a 300 × 400 point view's window widened to 900 × 600, then each step of the
/// table in turn. After a step, every frame asks the server the window's size until the
/// step's expectation holds for a few frames (or two hundred frames pass: a manager that
/// never carries a request out fails the expectations, not the run), then notes the
/// drawable's size and clicks the middle of the button at view (150, 300) where it is shown.
class DesktopSteps : public platform::ApplicationDelegate {
public:
    struct Step {
        const char* name;
        std::function<void(SDL_Window*)> act;
        /// Whether the window has settled, from its size before the step and now.
        std::function<bool(CGSize before, CGSize now)> settled;
    };
    static constexpr CGSize kView{300, 400};
    static constexpr CGPoint kButton{150, 300};

    DesktopSteps(platform::Application& host, std::vector<Step> steps) : host_(host), steps_(std::move(steps)) {}

    bool didFinishLaunching() override {
        window_ = platform::GLWindow::create({.width = int(kView.width), .height = int(kView.height), .hidden = true});
        if (!window_) return false;
        host_.setTouchMapping(kView);
        host_.setTouchSink([this](platform::TouchPhase phase, const platform::TouchSet& touches, const platform::TouchEvent&) {
            if (phase != platform::TouchPhase::Ended || touches.empty()) return;
            results.back().click = (*touches.begin())->locationInView();
            clickPending_ = false;
        });
        window_->show();
        sdlWindow_ = SDL_GL_GetCurrentWindow();
        SDL_SetWindowSize(sdlWindow_, 900, 600);
        begin({"widen to 900 x 600", [](SDL_Window*) {},
               [](CGSize, CGSize now) { return now.width == 900 && now.height == 600; }});
        frameSource_ = platform::RunLoop::main().addFrameSource(1.0 / 60, [this](double) { frame(); });
        return true;
    }

    void willTerminate() override { platform::RunLoop::main().removeFrameSource(frameSource_); }

    std::vector<StepResult> results;

private:
    void begin(const Step& step) {
        current_ = step;
        results.push_back({.step = step.name, .before = serverSize(sdlWindow_), .after = {}, .click = {}});
        step.act(sdlWindow_);
        framesWaited_ = framesSettled_ = 0;
    }

    void frame() {
        StepResult& result = results.back();
        if (clickPending_ && ++framesWaited_ < kFrameBudget) return;
        if (clickPending_ || result.click) {  // the step is done (or its click is lost)
            clickPending_ = false;
            if (next_ == steps_.size()) host_.quit();
            else begin(steps_[next_++]);
            return;
        }
        const CGSize now = serverSize(sdlWindow_);
        framesSettled_ = current_.settled(result.before, now) ? framesSettled_ + 1 : 0;
        if (framesSettled_ < kSettledFrames && ++framesWaited_ < kFrameBudget) return;
        result.after = now;
        result.drawableWidth = window_->drawableWidth();
        result.drawableHeight = window_->drawableHeight();
        click(now);
        framesWaited_ = 0;
    }

    /// Posts a click on the button where the letterbox in a window of size shows it.
    void click(CGSize size) {
        const CGRect shown = platform::letterbox(kView, size);
        const double x = shown.origin.x + kButton.x * shown.size.width / kView.width;
        const double y = shown.origin.y + kButton.y * shown.size.height / kView.height;
        const Uint32 id = SDL_GetWindowID(sdlWindow_);
        SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, id, int(std::lround(x)), int(std::lround(y)));
        SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, id, int(std::lround(x)), int(std::lround(y)));
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        clickPending_ = true;
    }

    static constexpr int kSettledFrames = 5;
    static constexpr int kFrameBudget = 200;

    platform::Application& host_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    Step current_{};
    std::unique_ptr<platform::GLWindow> window_;
    SDL_Window* sdlWindow_ = nullptr;
    platform::RunLoop::Id frameSource_ = 0;
    int framesWaited_ = 0, framesSettled_ = 0;
    bool clickPending_ = false;
};

class SDLApplicationWindowStatesTest : public testing::TestWithParam<bool> {};

TEST_P(SDLApplicationWindowStatesTest, PictureAndClicksFollowTheWindowsRealSize) {
    const bool managed = GetParam();
    const VirtualDisplay& display = VirtualDisplay::shared();
    if (!display.isRunning()) GTEST_SKIP() << "no virtual X server: " << display.error();
    std::optional<WindowManager> manager;
    if (managed) {
        manager.emplace(display);
        ASSERT_TRUE(manager->isRunning()) << manager->error();
    }
    display.use();

    const CGSize desktop{VirtualDisplay::kWidth, VirtualDisplay::kHeight};
    const CGSize widened{900, 600};
    CGSize beforeFullScreen;
    auto same = [](CGSize before, CGSize now) { return now.width == before.width && now.height == before.height; };
    // A manager carries each request out; without one the window keeps its size throughout.
    using Step = DesktopSteps::Step;
    std::vector<Step> steps = {
        {"maximise", [](SDL_Window* w) { SDL_MaximizeWindow(w); },
         [&](CGSize before, CGSize now) { return managed ? now.width > before.width : same(before, now); }},
        {"full screen", [&](SDL_Window* w) {
             beforeFullScreen = serverSize(w);
             SDL_Event key = f11(SDL_GetWindowID(w));
             SDL_PushEvent(&key);
         },
         [&](CGSize before, CGSize now) { return managed ? same(desktop, now) : same(before, now); }},
        {"leave full screen", [](SDL_Window* w) {
             SDL_Event key = f11(SDL_GetWindowID(w));
             SDL_PushEvent(&key);
         },
         [&](CGSize, CGSize now) { return same(beforeFullScreen, now); }},
        {"restore", [](SDL_Window* w) { SDL_RestoreWindow(w); }, [&](CGSize, CGSize now) { return same(widened, now); }},
    };

    const auto host = platform::Application::create();
    DesktopSteps user(*host, steps);
    ASSERT_EQ(host->run(user), 0);
    ASSERT_EQ(user.results.size(), steps.size() + 1);
    for (const StepResult& result : user.results) {
        SCOPED_TRACE(testing::Message() << result.step << ": " << result.before.width << "x" << result.before.height
                                        << " -> " << result.after.width << "x" << result.after.height);
        EXPECT_EQ(result.drawableWidth, int(result.after.width)) << "the picture is laid out for another size";
        EXPECT_EQ(result.drawableHeight, int(result.after.height));
        ASSERT_TRUE(result.click) << "the click never arrived";
        EXPECT_NEAR(result.click->x, DesktopSteps::kButton.x, 1);
        EXPECT_NEAR(result.click->y, DesktopSteps::kButton.y, 1);
    }
    std::ostringstream sizes;
    for (const StepResult& result : user.results)
        sizes << result.step << ": " << result.before.width << "x" << result.before.height << " -> " << result.after.width
              << "x" << result.after.height << "\n";
    SCOPED_TRACE(sizes.str());
    const StepResult &maximised = user.results[1], &full = user.results[2], &left = user.results[3], &restored = user.results[4];
    EXPECT_TRUE(same(left.after, full.before)) << "leaving full screen restores the window it left";
    EXPECT_TRUE(same(restored.after, widened));
    if (managed) {
        EXPECT_GT(maximised.after.width, widened.width);
        EXPECT_TRUE(same(full.after, desktop));
    } else {
        EXPECT_TRUE(same(full.after, widened)) << "no manager: the window keeps its size";
    }
}

INSTANTIATE_TEST_SUITE_P(, SDLApplicationWindowStatesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

}  // namespace
