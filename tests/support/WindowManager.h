#pragma once
// A window manager (openbox, package openbox) on a virtual X server, for the desktop tests
// that check what a managed window does: maximise, full screen and leaving it are carried
// out by the manager, some time after the program asked. Started before the program's first
// window; stopped, with the server, when the test process ends.

// STD
#include <string>
#include <sys/types.h>

class VirtualDisplay;

class WindowManager {
public:
    /// Starts openbox on display and waits until it manages the screen; isRunning() is false
    /// when it cannot (why in error()).
    explicit WindowManager(const VirtualDisplay& display);
    /// Stops the manager this object started.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool isRunning() const { return pid_ > 0; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string error_;
};
