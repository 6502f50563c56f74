#pragma once
// The director driven by a display link in the main run loop: one frame per
// floor(animation interval × 60) display refreshes, the delta time from the link's
// timestamps. Tests drive it through the run loop's manual clock.

// STD
#include <memory>

// Vexel
#include "engine/runtime/VXDirectorIOS.h"

namespace platform { class DisplayLink; }

class VXDirectorDisplayLink : public VXDirectorIOS {
    VX_CLASS(VXDirectorDisplayLink)

public:
    void calculateDeltaTime() override;
    void startAnimation() override;
    void stopAnimation() override;
    /// Stores the interval; a running link restarts at once with it (next delta 0).
    void setAnimationInterval(double interval) override;
    /// Starts the animation and runs the run loop its display link is on until the loop is
    /// stopped. Main thread only: this platform has one run loop, the main thread's, and the
    /// director draws on the thread that made it.
    void threadMainLoop();
    /// The display link's timestamp of the previous frame; 0 before the first.
    double lastDisplayTime() const { return _lastDisplayTime; }

protected:
    VXDirectorDisplayLink();
    ~VXDirectorDisplayLink() override;

private:
    std::unique_ptr<platform::DisplayLink> _displayLink;
    double _lastDisplayTime = 0;
};
