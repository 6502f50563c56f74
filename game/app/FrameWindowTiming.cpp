/*
 * Starts the stretch on the first run-loop pass whose presented-frame count reaches firstFrame_,
 * ends it once at exit, and prints the difference of the two clock readings; end does nothing
 * unless the stretch has started.
 */
#include "game/app/FrameWindowTiming.h"

// STD
#include <cstdio>

void FrameWindowTiming::framesPresented(uint64_t frames) {
    // Later passes return at once, so the start stays put; if the count jumps past firstFrame_,
    // say from 239 to 241, startFrame_ records 241.
    if (start_ || frames < firstFrame_) return;
    start_ = platform::ClockReading::now();
    startFrame_ = frames;
}

void FrameWindowTiming::end(uint64_t frames) {
    if (!start_ || end_) return;
    end_ = platform::ClockReading::now();
    lastFrame_ = frames;
}

std::string FrameWindowTiming::line() const {
    if (!end_) return {};
    // The readings hold seconds, so each share is scaled by 1e3 to print milliseconds.
    const platform::ClockReading span = *end_ - *start_;
    char text[160];
    std::snprintf(text, sizeof text, "glintor: frames %llu to %llu: main thread cpu %.2f ms, process cpu %.2f ms, wall %.2f ms",
                  static_cast<unsigned long long>(startFrame_), static_cast<unsigned long long>(lastFrame_),
                  span.thread * 1e3, span.process * 1e3, span.wall * 1e3);
    return text;
}
