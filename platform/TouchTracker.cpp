/*
 * Keeps one Touch per contact id in active_, in the order the contacts began, and hands each phase
 * change to the sink one touch at a time. report finds or creates the Touch and updates its
 * locations and phase. deliver then stamps the time, fills the reused changed_ and all_ sets and
 * calls the sink. After an Ended or Cancelled delivery returns, that Touch moves from active_ to
 * ended_, where a later Began can reuse it.
 */
#include "platform/TouchTracker.h"

// STD
#include <algorithm>

namespace platform {

void TouchTracker::report(uint64_t contact, TouchPhase phase, CGPoint location, double timestamp) {
    const auto found = std::find_if(active_.begin(), active_.end(),
                                    [contact](const std::unique_ptr<Touch>& touch) { return touch->contact_ == contact; });
    Touch* touch = found == active_.end() ? nullptr : found->get();
    if (phase == TouchPhase::Began) {
        // A second down for a contact still down (a lost up event) ends the old touch first.
        if (touch) report(contact, TouchPhase::Cancelled, touch->location_, timestamp);
        std::unique_ptr<Touch> created;
        if (ended_.empty()) {
            created = std::make_unique<Touch>();
        } else {
            // A recycled Touch is reset just below, so no phase, timestamp or location from its
            // previous contact carries over.
            created = std::move(ended_.back());
            ended_.pop_back();
            *created = Touch();
        }
        created->contact_ = contact;
        created->location_ = created->previousLocation_ = location;
        touch = created.get();
        active_.push_back(std::move(created));
    } else {
        if (!touch) return;
        touch->previousLocation_ = touch->location_;
        touch->location_ = location;
    }
    touch->phase_ = phase;
    deliver(phase, touch, timestamp);
}

void TouchTracker::cancelAll(double timestamp) {
    while (!active_.empty()) {
        Touch* touch = active_.front().get();
        // Each Cancelled delivery removes this touch from active_, so taking the front again each
        // time ends the loop once every contact is cancelled.
        report(touch->contact_, TouchPhase::Cancelled, touch->location_, timestamp);
    }
}

void TouchTracker::deliver(TouchPhase phase, Touch* touch, double timestamp) {
    touch->timestamp_ = timestamp;
    changed_.assign(1, touch);
    all_.clear();
    // all_ still includes a touch that is ending, because it leaves active_ only after the sink
    // returns.
    for (const auto& active : active_) all_.push_back(active.get());
    if (sink_) sink_(phase, changed_, TouchEvent{timestamp, &all_});
    // An ended contact's Touch lives until its delivery has returned, then waits for the next contact.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        const auto found = std::find_if(active_.begin(), active_.end(),
                                        [touch](const std::unique_ptr<Touch>& active) { return active.get() == touch; });
        if (found != active_.end()) {
            ended_.push_back(std::move(*found));
            active_.erase(found);
        }
    }
}

}  // namespace platform
