/*
 * Registers one frame source in a run loop and removes it on invalidate or destruction. The
 * callback captures the shared state, not the link.
 */
#include "platform/DisplayLink.h"

// STD
#include <algorithm>

namespace platform {

DisplayLink::DisplayLink(RunLoop::FrameCallback target) : state_(std::make_shared<State>(State{std::move(target)})) {}

DisplayLink::~DisplayLink() { invalidate(); }

void DisplayLink::setFrameInterval(int frameInterval) { frameInterval_ = std::max(1, frameInterval); }

void DisplayLink::addToRunLoop(RunLoop& loop) {
    // Adding a second time, or after invalidate, does nothing.
    if (invalidated_ || loop_) return;
    loop_ = &loop;
    // Interval 2 passes 2/60 s. The interval is read here, so a later setFrameInterval does not
    // reach a link already added.
    source_ = loop.addFrameSource(frameInterval_ / kRefreshRate, [state = state_](double timestamp) {
        state->timestamp = timestamp;
        state->target(timestamp);
    });
}

void DisplayLink::invalidate() {
    invalidated_ = true;
    if (loop_) loop_->removeFrameSource(source_);
    loop_ = nullptr;
}

}  // namespace platform
