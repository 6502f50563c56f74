#include "engine/base/VXProfilingTimer.h"

// STD
#include <cinttypes>
#include <cstdio>

bool VXProfilingTimer::initWithName(const std::string& name) {
    _name = name;
    reset();
    return true;
}

void VXProfilingTimer::reset() {
    _averageTime = 0;
    _maxTime = 0;
    _totalTime = 0;
    _numberOfCalls = 0;
    // Any first measurement is below this, so it becomes the minimum.
    _minTime = 10000.0;
    gettimeofday(&_startTime, nullptr);
}

std::string VXProfilingTimer::description() const {
    constexpr const char* kFormat = "%s ::\tavg: %fms,\tmin: %fms,\tmax: %fms,\ttotal: %.2fs,\tnr calls: %" PRIu64;
    // Measure first: a large figure prints with many digits.
    auto print = [&](char* out, size_t size) {
        return std::snprintf(out, size, kFormat, _name.c_str(), _averageTime, _minTime, _maxTime, _totalTime / 1000.0,
                             _numberOfCalls);
    };
    std::string text(static_cast<size_t>(print(nullptr, 0)), '\0');
    print(text.data(), text.size() + 1);
    return text;
}
