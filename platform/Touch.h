#pragma once
// One finger (or the mouse) on the view, from touch-down to lift-off. The same Touch
// object stands for its contact for the contact's whole life, so handlers can keep a
// pointer to a touch they claimed and compare it by identity. A touch is owned by the
// TouchTracker and stays valid until the delivery of its ended or cancelled phase
// returns. Locations are in view points, origin top left, y down.

// STD
#include <cstdint>
#include <vector>

// Platform
#include "platform/CGGeometry.h"

namespace platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

class Touch {
public:
    /// Where the contact is now, in view points.
    CGPoint locationInView() const { return location_; }
    /// Where it was at the previous event (the same as locationInView for Began).
    CGPoint previousLocationInView() const { return previousLocation_; }
    TouchPhase phase() const { return phase_; }
    /// Seconds on the main run loop's clock of the last change.
    double timestamp() const { return timestamp_; }
    int tapCount() const { return 1; }

private:
    friend class TouchTracker;
    uint64_t contact_ = 0;
    CGPoint location_;
    CGPoint previousLocation_;
    TouchPhase phase_ = TouchPhase::Began;
    double timestamp_ = 0;
};

/// The touches of one delivery, in the order their contacts began.
using TouchSet = std::vector<Touch*>;

/// What accompanies a delivery: every touch currently on the view (including those of the set).
struct TouchEvent {
    double timestamp = 0;
    const TouchSet* allTouches = nullptr;
};

}  // namespace platform
