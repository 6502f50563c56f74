#pragma once
// An X server of the test program's own (Xvfb) for the tests that need a real window system:
// a desktop to fit, windows that resize and pixels the server shows. Other tests keep SDL's
// offscreen driver; each test case runs in its own process, so pointing SDL at the server
// touches no other test. One server per process, started by the first shared() and stopped at
// exit, as SDL's video stays connected to it for the process.

// STD
#include <string>
#include <sys/types.h>

class VirtualDisplay {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    /// The process's server of kWidth × kHeight pixels, started on first call.
    static const VirtualDisplay& shared();

    /// Starts Xvfb on a free display number with one screen of width × height pixels.
    /// isRunning() is false when it cannot (why in error()).
    VirtualDisplay(int width, int height);
    /// Stops the server this object started.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return pid_ > 0; }
    const std::string& error() const { return error_; }
    /// ":N".
    const std::string& name() const { return name_; }
    /// Points this process's SDL at the server (DISPLAY, SDL_VIDEODRIVER=x11); before any window.
    void use() const;

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};
