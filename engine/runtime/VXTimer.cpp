/*
 * Steps timers. setupTimerWithInterval resets the clock to -1 and sets the firing plan; each
 * update adds dt, fires through the subclass's trigger and, for a limited repeat, calls cancel
 * once the count passes it. The two subclasses differ only in what they call and how they ask
 * their scheduler to drop them: by selector and target, or by key and target.
 */
#include "engine/runtime/VXTimer.h"

// STD
#include <cstdio>

// Vexel
#include "engine/runtime/VXScheduler.h"

void VXTimer::setupTimerWithInterval(double interval, uint32_t repeat, double delay) {
    _elapsed = -1;
    _interval = interval;
    _delay = delay;
    // A zero or negative delay means the first firing waits for the interval like the rest.
    _useDelay = delay > 0;
    _repeat = repeat;
    _runForever = repeat == kVXRepeatForever;
}

void VXTimer::update(double dt) {
    if (_elapsed == -1) {
        // The first step only starts the clock.
        _elapsed = 0;
        _nTimesExecuted = 0;
        return;
    }
    _elapsed += dt;
    // Endless timers without a pending delay keep no count.
    if (_runForever && !_useDelay) {
        if (_elapsed >= _interval) {
            // trigger runs before the reset, so the operation gets the whole time since the last
            // firing: steps of 0.3 s with interval 0.5 pass 0.6, and the extra 0.1 is dropped.
            trigger();
            _elapsed = 0;
        }
        return;
    }
    if (_useDelay) {
        if (_elapsed >= _delay) {
            trigger();
            _elapsed -= _delay;  // the excess carries into the first interval
            _nTimesExecuted += 1;
            _useDelay = false;
        }
    } else if (_elapsed >= _interval) {
        // Unlike the delay case, the excess is dropped here, so each firing can come up to one
        // step later.
        trigger();
        _elapsed = 0;
        _nTimesExecuted += 1;
    }
    // With repeat 2 and interval 0.5 the count reaches 3 on the third firing, and 3 > 2 cancels.
    if (!_runForever && _nTimesExecuted > _repeat) cancel();
}

VXTimerTargetSelector* VXTimerTargetSelector::timerWithTarget(VXObject* target, VXSelector<double> selector) {
    return vxCreate<VXTimerTargetSelector>([&](VXTimerTargetSelector& t) { return t.initWithTarget(target, selector); });
}

VXTimerTargetSelector* VXTimerTargetSelector::timerWithTarget(VXObject* target, VXSelector<double> selector,
                                                              double interval) {
    return vxCreate<VXTimerTargetSelector>([&](VXTimerTargetSelector& t) {
        return t.initWithTarget(target, selector, interval, kVXRepeatForever, 0);
    });
}

bool VXTimerTargetSelector::initWithTarget(VXObject* target, VXSelector<double> selector) {
    return initWithTarget(target, selector, 0, kVXRepeatForever, 0);
}

bool VXTimerTargetSelector::initWithTarget(VXObject* target, VXSelector<double> selector, double interval,
                                           uint32_t repeat, double delay) {
    _target = target;
    _selector = selector;
    setupTimerWithInterval(interval, repeat, delay);
    return true;
}

// _elapsed is read before update resets it, so it holds the time since the last firing.
void VXTimerTargetSelector::trigger() { _selector(_target, _elapsed); }

void VXTimerTargetSelector::cancel() {
    // The scheduler that runs the timer, not the director's: a timer on a private
    // scheduler must stop there too.
    if (_scheduler) _scheduler->unscheduleSelector(_selector, _target);
}

std::string VXTimerTargetSelector::description() const {
    char text[256];
    std::snprintf(text, sizeof text, "<%s = %p | target:%s selector:(%s)>", className(), static_cast<const void*>(this),
                  _target ? _target->className() : "(null)", _selector.name ? _selector.name : "(null)");
    return text;
}

VXTimerBlock* VXTimerBlock::timerWithTarget(VXObject* target, double interval, const std::string& key, Block block) {
    return vxCreate<VXTimerBlock>([&](VXTimerBlock& t) {
        return t.initWithTarget(target, interval, kVXRepeatForever, 0, key, std::move(block));
    });
}

bool VXTimerBlock::initWithTarget(VXObject* target, double interval, uint32_t repeat, double delay,
                                  const std::string& key, Block block) {
    _target = target;
    _key = key;
    _block = std::move(block);
    setupTimerWithInterval(interval, repeat, delay);
    return true;
}

void VXTimerBlock::trigger() {
    // An empty block fires nothing but still counts as a firing.
    if (_block) _block(_elapsed);
}

void VXTimerBlock::cancel() {
    if (_scheduler) _scheduler->unscheduleBlockForKey(_key, _target);
}

std::string VXTimerBlock::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | block>", className(), static_cast<const void*>(this));
    return text;
}
