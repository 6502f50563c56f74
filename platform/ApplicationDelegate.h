#pragma once
// What the application host tells the program: launch, then the lifecycle events
// mapped from the window system (focus lost/gained → resign/become active,
// minimised/restored → background/foreground, quit → terminate, low memory →
// memory warning). Every operation has an empty default body.

namespace platform {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    /// Once, before the run loop starts; answers false to quit at once.
    virtual bool didFinishLaunching() { return true; }
    virtual void willResignActive() {}
    virtual void didBecomeActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    /// Once, after the run loop has stopped.
    virtual void willTerminate() {}
    virtual void didReceiveMemoryWarning() {}
    virtual void significantTimeChange() {}
};

}  // namespace platform
