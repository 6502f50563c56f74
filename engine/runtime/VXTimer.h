#pragma once
// A repeating call of one operation (or block) of a target, stepped by the scheduler.
// The first step only starts the clock; after that the timer fires at most once per
// step, when the accumulated time reaches the delay (first firing) or the interval.
// A repeat count n gives n + 1 firings; kVXRepeatForever never stops.

// STD
#include <cstdint>
#include <functional>
#include <string>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/VXSelector.h"

class VXScheduler;

/// The repeat count that means forever (not UINT32_MAX).
inline constexpr uint32_t kVXRepeatForever = 0xFFFFFFFE;

class VXTimer : public VXObject {
    VX_CLASS(VXTimer)

public:
    void setupTimerWithInterval(double interval, uint32_t repeat, double delay);
    /// One scheduler step of dt seconds.
    void update(double dt);
    /// Calls the operation or block; nothing here.
    virtual void trigger() {}
    /// Removes the timer from the scheduler that runs it; nothing here.
    virtual void cancel() {}
    double interval() const { return _interval; }
    void setInterval(double interval) { _interval = interval; }

    /// The scheduler that runs this timer (not owned); cancel removes it there.
    VXScheduler* scheduler() const { return _scheduler; }
    void setScheduler(VXScheduler* scheduler) { _scheduler = scheduler; }

protected:
    VXTimer() = default;

    double _interval = 0;
    double _elapsed = -1;
    bool _runForever = true;
    bool _useDelay = false;
    uint32_t _nTimesExecuted = 0;
    uint32_t _repeat = kVXRepeatForever;
    double _delay = 0;
    VXScheduler* _scheduler = nullptr;
};

/// Calls target's operation with the elapsed time.
class VXTimerTargetSelector : public VXTimer {
    VX_CLASS(VXTimerTargetSelector)

public:
    /// Interval 0, forever, no delay.
    static VXTimerTargetSelector* timerWithTarget(VXObject* target, VXSelector<double> selector);
    /// Forever, no delay.
    static VXTimerTargetSelector* timerWithTarget(VXObject* target, VXSelector<double> selector, double interval);
    bool initWithTarget(VXObject* target, VXSelector<double> selector);
    bool initWithTarget(VXObject* target, VXSelector<double> selector, double interval, uint32_t repeat, double delay);

    VXSelector<double> selector() const { return _selector; }
    VXObject* target() const { return _target; }
    void trigger() override;
    void cancel() override;
    /// "<VXTimerTargetSelector = 0x… | target:Class selector:(name)>"
    std::string description() const override;

protected:
    VXTimerTargetSelector() = default;

private:
    VXObject* _target = nullptr;
    VXSelector<double> _selector;
};

/// Calls a copied block with the elapsed time; named within its target by a key.
class VXTimerBlock : public VXTimer {
    VX_CLASS(VXTimerBlock)

public:
    using Block = std::function<void(double)>;

    /// Forever, no delay.
    static VXTimerBlock* timerWithTarget(VXObject* target, double interval, const std::string& key, Block block);
    bool initWithTarget(VXObject* target, double interval, uint32_t repeat, double delay, const std::string& key, Block block);

    const std::string& key() const { return _key; }
    VXObject* target() const { return _target; }
    void trigger() override;
    void cancel() override;
    /// "<VXTimerBlock = 0x… | block>"
    std::string description() const override;

protected:
    VXTimerBlock() = default;

private:
    Block _block;
    std::string _key;
    VXObject* _target = nullptr;
};
