#pragma once
// One named record of the profiler: call count and average, minimum, maximum and total
// times in milliseconds. Nothing in the program starts or stops one; they are kept for
// hand instrumentation. Main thread only.

// STD
#include <cstdint>
#include <string>
#include <sys/time.h>

// Vexel
#include "engine/base/VXObject.h"

class VXProfilingTimer : public VXObject {
    VX_CLASS(VXProfilingTimer)

public:
    bool initWithName(const std::string& name);
    /// Zeroes the figures (minimum 10000 ms) and restarts the clock; keeps the name.
    void reset();
    /// "name ::\tavg: …ms,\tmin: …ms,\tmax: …ms,\ttotal: …s,\tnr calls: …".
    std::string description() const override;

    const std::string& name() const { return _name; }
    timeval startTime() const { return _startTime; }
    double averageTime() const { return _averageTime; }
    double minTime() const { return _minTime; }
    double maxTime() const { return _maxTime; }
    double totalTime() const { return _totalTime; }
    uint64_t numberOfCalls() const { return _numberOfCalls; }

protected:
    VXProfilingTimer() = default;

private:
    std::string _name;
    timeval _startTime{};
    double _averageTime = 0;
    double _minTime = 0;
    double _maxTime = 0;
    double _totalTime = 0;
    uint64_t _numberOfCalls = 0;
};
