#pragma once
// Turns raw contact reports (mouse button, SDL fingers, scripted touches) into Touch
// objects and delivers them, one phase at a time, to a sink such as the GL view.
// A contact id seen for the first time with Began gets a new Touch; moves and the end
// of an unknown contact are ignored. Main thread only.

// STD
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Platform
#include "platform/Touch.h"

namespace platform {

class TouchTracker {
public:
    /// Receives the changed touches of one phase and the event (all touches down).
    using Sink = std::function<void(TouchPhase phase, const TouchSet& touches, const TouchEvent& event)>;

    explicit TouchTracker(Sink sink) : sink_(std::move(sink)) {}

    /// Where touches go from now on; an empty sink drops them.
    void setSink(Sink sink) { sink_ = std::move(sink); }

    /// One contact changed: phase Began, Moved, Ended or Cancelled, at location in view points.
    void report(uint64_t contact, TouchPhase phase, CGPoint location, double timestamp);
    /// Cancels every contact still down (the window lost focus, the app is leaving).
    void cancelAll(double timestamp);
    /// Contacts currently down.
    size_t activeCount() const { return active_.size(); }

private:
    void deliver(TouchPhase phase, Touch* touch, double timestamp);

    Sink sink_;
    std::vector<std::unique_ptr<Touch>> active_;
    std::vector<std::unique_ptr<Touch>> ended_;  // kept for the next contacts: a tap is two reports
    TouchSet changed_;  // reused for each delivery
    TouchSet all_;
};

}  // namespace platform
