#pragma once
// One reading of the three clocks that measure the program: wall time on CLOCK_MONOTONIC
// (the clock a script's time.monotonic() reads too, so a stamp taken before exec compares),
// the CPU time of the whole process (every thread, the GL driver's own included) and the CPU
// time of the calling thread. The difference of two readings is the span between them.
// Any thread; allocates nothing.

namespace platform {

struct ClockReading {
    double wall = 0;     ///< seconds since an arbitrary point fixed at boot
    double process = 0;  ///< CPU seconds of every thread of the process so far
    double thread = 0;   ///< CPU seconds of the calling thread so far

    /// The three clocks now.
    static ClockReading now();

    /// The span from earlier to this reading.
    ClockReading operator-(const ClockReading& earlier) const {
        return {wall - earlier.wall, process - earlier.process, thread - earlier.thread};
    }
};

}  // namespace platform
