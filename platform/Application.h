#pragma once
// The application host: runs the main run loop, feeds it window-system events and
// calls the delegate's lifecycle operations. The SDL backend (platform/sdl/) maps
// window focus, minimise/restore, quit and low memory; pointer and finger events
// become touches through touchTracker(), in view points. Main thread only; one host
// per process.

// STD
#include <memory>

// Platform
#include "platform/ApplicationDelegate.h"
#include "platform/CGGeometry.h"
#include "platform/TouchTracker.h"

namespace platform {

class Application {
public:
    /// The running host, or nullptr outside run().
    static Application* shared();

    /// The SDL host. A headless host's windows are drawn off screen (SDL's offscreen video
    /// driver): the same code path with no display. Create it before the first window.
    static std::unique_ptr<Application> create(bool headless = false);
    virtual ~Application() = default;

    /// didFinishLaunching, the run loop until quit(), willTerminate. Answers the exit status.
    virtual int run(ApplicationDelegate& delegate) = 0;
    /// Stops the run loop after the current pass (any thread).
    virtual void quit() = 0;
    /// Idle timer disabled = the screensaver held off.
    virtual void setIdleTimerDisabled(bool disabled) = 0;
    virtual bool isIdleTimerDisabled() const = 0;
    /// Where touches go (the GL view); touches before a sink is set are dropped.
    virtual void setTouchSink(TouchTracker::Sink sink) = 0;
    /// The view's size in points; it is shown letterboxed in the window (letterbox()),
    /// and pointer positions are mapped back through the same rectangle.
    virtual void setTouchMapping(CGSize viewPoints) = 0;
    /// Feeds scripted or test contacts into the same path as real ones.
    virtual TouchTracker& touchTracker() = 0;
};

}  // namespace platform
