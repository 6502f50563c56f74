/*
 * Stamps the GL context and the first presented frame once each, then formats three shares: the
 * entry stamp as it was read, main to context, and context to first frame, each given as wall time
 * and process CPU.
 */
#include "game/app/StartupTiming.h"

// STD
#include <cstdio>

void StartupTiming::contextMade() {
    // Only the first call stamps, so a context made again later does not move the share.
    if (!context_) context_ = platform::ClockReading::now();
}

void StartupTiming::firstFramePresented() {
    // A frame before the context (a launch that reported none) starts no share.
    if (context_ && !firstFrame_) firstFrame_ = platform::ClockReading::now();
}

std::string StartupTiming::line() const {
    if (!isComplete()) return {};
    // Both differences run from the earlier mark to the later one, so each share leaves out the
    // time before it.
    const platform::ClockReading window = *context_ - enteredMain_, loading = *firstFrame_ - *context_;
    char text[200];
    std::snprintf(text, sizeof text,
                  "glintor: start-up: main at %.6f s (cpu %.2f ms), gl context +%.2f ms (cpu %.2f ms), "
                  "first frame +%.2f ms (cpu %.2f ms)",
                  enteredMain_.wall, enteredMain_.process * 1e3, window.wall * 1e3, window.process * 1e3,
                  loading.wall * 1e3, loading.process * 1e3);
    return text;
}
