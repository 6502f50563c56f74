#pragma once
// Drive a progress timer's percentage over a duration: from wherever the timer stands
// (VXProgressTo) or between two given values (VXProgressFromTo). Percentages 0..100.
//
// VXProgressFromTo is a VXProgressTo whose start is given instead of read from the timer.
// A target that is not a progress timer is logged and left alone for that run.

// Vexel
#include "engine/runtime/VXAction.h"

class VXProgressTimer;

class VXProgressTo : public VXActionInterval {
    VX_CLASS(VXProgressTo)

public:
    /// percent: the percentage to reach.
    static VXProgressTo* actionWithDuration(double duration, float percent);
    bool initWithDuration(double duration, float percent);

    VXProgressTo* copy() const override;
    /// None: where it started is known only once it runs.
    VXActionInterval* reverse() const override { return nullptr; }
    /// Starts from the timer's percentage, except that a full timer (100) starts again from 0.
    void startWithTarget(VXObject* target) override;
    void update(double t) override;

protected:
    VXProgressTo() = default;
    using VXActionInterval::initWithDuration;
    /// The interval's start and the target taken as a timer, without touching _from.
    void startOnTimer(VXObject* target);

    float _to = 0;
    float _from = 0;

private:
    VXProgressTimer* _timer = nullptr;  // the target as a timer; nullptr when it is none
};

class VXProgressFromTo : public VXProgressTo {
    VX_CLASS(VXProgressFromTo)

public:
    static VXProgressFromTo* actionWithDuration(double duration, float from, float to);
    bool initWithDuration(double duration, float from, float to);

    VXProgressFromTo* copy() const override;
    /// from and to exchanged.
    VXProgressFromTo* reverse() const override;
    /// Keeps the given start.
    void startWithTarget(VXObject* target) override { startOnTimer(target); }

protected:
    VXProgressFromTo() = default;
};
