#pragma once
// A frame source in a run loop: calls its target once per frameInterval display
// refreshes (60 per second) with the frame's timestamp. Owning one keeps it in its
// loop; invalidate() or destruction takes it out. Main thread only.

// STD
#include <memory>

// Platform
#include "platform/RunLoop.h"

namespace platform {

class DisplayLink {
public:
    /// The display's refresh rate, frames per second.
    static constexpr double kRefreshRate = 60;

    explicit DisplayLink(RunLoop::FrameCallback target);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    /// Refreshes per call (1 = every refresh); values below 1 count as 1. Set before addToRunLoop.
    void setFrameInterval(int frameInterval);
    int frameInterval() const { return frameInterval_; }
    /// Starts firing in loop.
    void addToRunLoop(RunLoop& loop);
    /// Stops firing; the link cannot be added again.
    void invalidate();
    /// Timestamp of the last frame fired, seconds; 0 before the first.
    double timestamp() const { return state_->timestamp; }

private:
    // Shared with the loop's callback, so a target that destroys its own link mid-call
    // (stopAnimation inside a frame) does not free the code that is running.
    struct State {
        RunLoop::FrameCallback target;
        double timestamp = 0;
    };

    std::shared_ptr<State> state_;
    RunLoop* loop_ = nullptr;
    RunLoop::Id source_ = 0;
    int frameInterval_ = 1;
    bool invalidated_ = false;
};

}  // namespace platform
