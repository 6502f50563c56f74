// SDL backend of platform::Application: waits on SDL's event queue between run-loop
// passes and maps window events to the delegate's lifecycle operations. SDL's own
// mouse events synthesised from touches are ignored, so a finger is one contact.
// F11 switches the window to full screen and back; the picture stays letterboxed.

// SDL
#include <SDL2/SDL.h>

// STD
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Platform
#include "platform/Application.h"
#include "platform/Letterbox.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {

Application* sharedHost = nullptr;

/// The mouse is contact 0; SDL finger ids (from 0) are shifted by one.
constexpr uint64_t kMouseContact = 0;

class SDLApplication final : public Application {
public:
    SDLApplication() : tracker_(nullptr) {}

    int run(ApplicationDelegate& delegate) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {  // the window's start-up reuses it
            logLine("Application: cannot start SDL: %s", SDL_GetError());
            return 1;
        }
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        wakeEvent_ = SDL_RegisterEvents(1);
        eventsArriveOnTheirOwn_ = !videoDriverIs("offscreen") && !videoDriverIs("dummy");
        sharedHost = this;
        delegate_ = &delegate;
        RunLoop& loop = RunLoop::main();
        loop.setWaiter([this](double seconds) { waitAndDispatch(seconds); }, [this] { wake(); });
        int status = 0;
        if (delegate.didFinishLaunching()) loop.run();
        else status = 1;
        delegate.willTerminate();
        loop.setWaiter(nullptr, nullptr);
        delegate_ = nullptr;
        sharedHost = nullptr;
        // Video stays up for the process (see SDLGLWindow.cpp).
        return status;
    }

    void quit() override { RunLoop::main().stop(); }
    void setIdleTimerDisabled(bool disabled) override {
        idleTimerDisabled_ = disabled;
        if (disabled) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    bool isIdleTimerDisabled() const override { return idleTimerDisabled_; }
    void setTouchSink(TouchTracker::Sink sink) override { tracker_.setSink(std::move(sink)); }
    void setTouchMapping(CGSize viewPoints) override { viewPoints_ = viewPoints; }
    TouchTracker& touchTracker() override { return tracker_; }

private:
    static bool videoDriverIs(const char* name) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && SDL_strcmp(driver, name) == 0;
    }

    void wake() {
        SDL_Event event{};
        event.type = wakeEvent_;
        SDL_PushEvent(&event);
        if (eventsArriveOnTheirOwn_) return;
        {
            std::lock_guard lock(wakeLock_);
            woken_ = true;
        }
        wakeSignal_.notify_one();
    }

    void waitAndDispatch(double seconds) {
        if (!eventsArriveOnTheirOwn_) return waitWithoutWindowSystem(seconds);
        SDL_Event event;
        // Whole milliseconds, rounded up so a due frame is not missed by a spin of early wake-ups.
        const int milliseconds = seconds > 1e6 ? -1 : int(seconds * 1000 + 0.999);
        if (!SDL_WaitEventTimeout(&event, milliseconds)) return;
        dispatch(event);
        dispatchPending();
    }

    /// Without a window system SDL cannot block on events and would poll every millisecond; the
    /// events that matter are ours (wake-ups), so a condition variable waits and SDL is pumped
    /// once per pass. Signals such as Ctrl-C still arrive within the poll interval.
    void waitWithoutWindowSystem(double seconds) {
        constexpr double kSignalPollSeconds = 0.1;
        dispatchPending();
        {
            std::unique_lock lock(wakeLock_);
            wakeSignal_.wait_for(lock, std::chrono::duration<double>(std::min(seconds, kSignalPollSeconds)),
                                 [this] { return woken_; });
            woken_ = false;
        }
        dispatchPending();
    }

    void dispatchPending() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) dispatch(event);
    }

    /// View points of a window position, through the letterbox the view is shown in.
    CGPoint viewPoint(Uint32 windowID, double x, double y) const {
        int width = 0, height = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(windowID)) SDL_GetWindowSize(window, &width, &height);
        return pointThroughLetterbox({x, y}, viewPoints_, {double(width), double(height)});
    }

    /// Full screen on the window's desktop and back, as F11 does in desktop programs.
    static void toggleFullScreen(Uint32 windowID) {
        SDL_Window* window = SDL_GetWindowFromID(windowID);
        if (!window) return;
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            logLine("Application: cannot change full screen: %s", SDL_GetError());
    }

    double now() const { return RunLoop::main().now(); }

    void dispatch(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT: quit(); break;
        case SDL_APP_LOWMEMORY: delegate_->didReceiveMemoryWarning(); break;
        case SDL_WINDOWEVENT: dispatchWindow(event.window); break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) toggleFullScreen(event.key.windowID);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            tracker_.report(kMouseContact, event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                            viewPoint(event.button.windowID, event.button.x, event.button.y), now());
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) break;
            tracker_.report(kMouseContact, TouchPhase::Moved, viewPoint(event.motion.windowID, event.motion.x, event.motion.y), now());
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: dispatchFinger(event.tfinger); break;
        default: break;
        }
    }

    void dispatchFinger(const SDL_TouchFingerEvent& finger) {
        const TouchPhase phase = finger.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : finger.type == SDL_FINGERUP ? TouchPhase::Ended
                                                               : TouchPhase::Moved;
        int width = 0, height = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID)) SDL_GetWindowSize(window, &width, &height);
        tracker_.report(uint64_t(finger.fingerId) + 1, phase, viewPoint(finger.windowID, finger.x * width, finger.y * height), now());
    }

    void dispatchWindow(const SDL_WindowEvent& window) {
        switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            tracker_.cancelAll(now());
            delegate_->willResignActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: delegate_->didBecomeActive(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            delegate_->didEnterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (!minimised_) break;
            minimised_ = false;
            delegate_->willEnterForeground();
            break;
        default: break;
        }
    }

    ApplicationDelegate* delegate_ = nullptr;
    TouchTracker tracker_;
    CGSize viewPoints_;
    Uint32 wakeEvent_ = 0;
    bool eventsArriveOnTheirOwn_ = true;
    std::mutex wakeLock_;
    std::condition_variable wakeSignal_;
    bool woken_ = false;
    bool idleTimerDisabled_ = false;
    bool minimised_ = false;
};

}  // namespace

Application* Application::shared() { return sharedHost; }

std::unique_ptr<Application> Application::create(bool headless) {
    // Read when video starts, with the first window or run(); above any SDL_VIDEODRIVER.
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    return std::make_unique<SDLApplication>();
}

}  // namespace platform
