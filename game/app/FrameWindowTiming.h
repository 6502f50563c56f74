#pragma once
// A measured stretch of frames, for `glintor --measure-from N`: the clocks read after the
// run-loop pass that presents frame N and again at exit, after the last frame, printed as one line,
//   "glintor: frames 240 to 840: main thread cpu 258.10 ms, process cpu 301.52 ms, wall 10012.33 ms"
// Read inside the process, the stretch leaves out the start-up, whose CPU varies between runs
// by more than a stretch of play costs. Main thread only (the main thread's clock is read).

// STD
#include <cstdint>
#include <optional>
#include <string>

// Platform
#include "platform/ClockReading.h"

class FrameWindowTiming {
public:
    explicit FrameWindowTiming(uint64_t firstFrame) : firstFrame_(firstFrame) {}

    /// After a run-loop pass, with the frames presented so far: starts the stretch at the first frame.
    void framesPresented(uint64_t frames);
    /// At exit, with the frames presented: ends the stretch.
    void end(uint64_t frames);
    /// The line above without its newline; empty when the first frame was never reached.
    std::string line() const;

private:
    uint64_t firstFrame_;
    uint64_t startFrame_ = 0;  ///< the frames presented when the stretch started (firstFrame_ or, passed over, later)
    uint64_t lastFrame_ = 0;
    std::optional<platform::ClockReading> start_;
    std::optional<platform::ClockReading> end_;
};
