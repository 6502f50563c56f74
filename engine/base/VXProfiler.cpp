/*
 * Holds named timers in a name-ordered map of Refs. Creating under a taken name drops the map's
 * reference to the old timer, releaseTimer and releaseAllTimers drop theirs, and displayTimers
 * prints each description in name order.
 */
#include "engine/base/VXProfiler.h"

// STD
#include <cstdio>

VXProfiler* VXProfiler::sharedProfiler() {
    static Ref<VXProfiler> shared = vxNew<VXProfiler>();
    return shared.get();
}

VXProfilingTimer* VXProfiler::createAndAddTimerWithName(const std::string& name) {
    Ref<VXProfilingTimer> timer = vxNew<VXProfilingTimer>([&](VXProfilingTimer& t) { return t.initWithName(name); });
    _activeTimers[name] = timer;
    return timer.get();
}

void VXProfiler::releaseTimer(const std::string& name) { _activeTimers.erase(name); }

void VXProfiler::releaseAllTimers() { _activeTimers.clear(); }

void VXProfiler::displayTimers() const {
    for (const auto& [name, timer] : _activeTimers) std::printf("%s\n", timer->description().c_str());
}
