#pragma once
// The registry of named profiling timers. Main thread only.

// STD
#include <map>
#include <string>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/VXProfilingTimer.h"

class VXProfiler : public VXObject {
    VX_CLASS(VXProfiler)

public:
    /// The singleton, created on first use.
    static VXProfiler* sharedProfiler();

    bool init() { return true; }

    /// A new timer stored under name, replacing any timer of that name.
    VXProfilingTimer* createAndAddTimerWithName(const std::string& name);
    /// Removes the timer of that name.
    void releaseTimer(const std::string& name);
    void releaseAllTimers();
    /// One line per timer on the standard output, by name.
    void displayTimers() const;

    const std::map<std::string, Ref<VXProfilingTimer>>& activeTimers() const { return _activeTimers; }

protected:
    VXProfiler() = default;

private:
    std::map<std::string, Ref<VXProfilingTimer>> _activeTimers;
};
