#pragma once
// The start-up in three shares, for `glintor --timing`: one line once the first frame is
// presented,
//   "glintor: start-up: main at 5234.118022 s (cpu 12.40 ms), gl context +38.20 ms (cpu 30.50 ms),
//    first frame +61.00 ms (cpu 48.70 ms)"   (one line)
// "main at" is CLOCK_MONOTONIC on entering main, for a stamp taken before exec to compare
// with; the CPU spent by then is the dynamic loader's and the static initialisers'. "gl context"
// spans main until the window and its GL context exist; "first frame" spans from there until
// the title's first frame is presented: our own loading. CPU is the whole process's, every
// thread. Main thread only.

// STD
#include <optional>
#include <string>

// Platform
#include "platform/ClockReading.h"

class StartupTiming {
public:
    explicit StartupTiming(const platform::ClockReading& enteredMain) : enteredMain_(enteredMain) {}

    /// The window and its GL context exist; a later call changes nothing.
    void contextMade();
    /// The first frame is presented; counts only after contextMade, and once.
    void firstFramePresented();
    /// Both marks are in.
    bool isComplete() const { return context_ && firstFrame_; }
    /// The line above without its newline; empty until complete.
    std::string line() const;

private:
    platform::ClockReading enteredMain_;
    std::optional<platform::ClockReading> context_;
    std::optional<platform::ClockReading> firstFrame_;
};
