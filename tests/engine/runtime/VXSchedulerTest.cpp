// GoogleTest
#include <gtest/gtest.h>

// STD
#include <functional>
#include <string>
#include <vector>

// Vexel
#include "engine/runtime/VXScheduler.h"
#include "tests/support/CaseName.h"

namespace {

/// A target that writes its calls into a shared log and can run a hook from inside them.
class Recorder : public VXObject {
    VX_CLASS(Recorder)

public:
    // Always succeeds; the log pointer must outlive the recorder.
    bool init(std::string name, std::vector<std::string>* log) {
        name_ = std::move(name);
        log_ = log;
        return true;
    }
    // Logs the elapsed value, then runs the optional hook, so tests can change the scheduler from
    // inside a callback.
    void tick(double elapsed) {
        log_->push_back(name_ + ".tick(" + format(elapsed) + ")");
        if (onTick) onTick();
    }
    void other(double) {
        log_->push_back(name_ + ".other");
        if (onOther) onOther();
    }
    void update(double dt) {
        log_->push_back(name_ + ".update");
        if (onUpdate) onUpdate();
    }
    // "%.1f" rounds accumulated sums, so 1.2000000000000002 prints as "1.2" and 1 prints as "1.0".
    static std::string format(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        return text;
    }

    // Empty by default; every call site checks before invoking.
    std::function<void()> onTick, onOther, onUpdate;

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class SchedulerTest : public ::testing::Test {
protected:
    Recorder* recorder(const std::string& name) {
        return vxCreate<Recorder>([&](Recorder& r) { return r.init(name, &log); });
    }
    /// The log of one tick, then cleared.
    std::string tick(double dt) {
        log.clear();
        scheduler->update(dt);
        std::string text;
        for (const std::string& line : log) text += line + " ";
        return text;
    }

    // Each test gets its own scheduler rather than the director's.
    Ref<VXScheduler> scheduler = vxNew<VXScheduler>();
    std::vector<std::string> log;
};

const VXSelector<double> kTick = vx_selector(Recorder, tick);
const VXSelector<double> kOther = vx_selector(Recorder, other);

struct TimerCase {
    const char* name;
    double interval;
    uint32_t repeat;
    double delay;
    double dt;
    int ticks;
    // Must hold at least ticks entries, because the test indexes it by tick number.
    std::vector<std::string> firings;  // per tick: "" or the elapsed value passed
};

using case_name::PrintTo;

class TimerFirings : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

// The first update only starts the clock, which is why every case expects "" on tick 0.
TEST_P(TimerFirings, FireOnTheExpectedTicksWithTheElapsedTime) {
    const TimerCase& c = GetParam();
    Recorder* target = recorder("a");
    scheduler->scheduleSelector(kTick, target, c.interval, c.repeat, c.delay, false);
    for (int i = 0; i < c.ticks; ++i) {
        std::string expected = c.firings[i].empty() ? "" : "a.tick(" + c.firings[i] + ") ";
        EXPECT_EQ(tick(c.dt), expected) << "tick " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimerFirings,
    ::testing::Values(
        // The first tick only starts the clock; interval 0 then fires every tick.
        TimerCase{"IntervalZero", 0, kVXRepeatForever, 0, 0.1, 4, {"", "0.1", "0.1", "0.1"}},
        // Once after 1.0 s with 0.4 s ticks: on the fourth tick, then gone.
        TimerCase{"Once", 0, 0, 1.0, 0.4, 6, {"", "", "", "1.2", "", ""}},
        // Repeat 2: three firings.
        TimerCase{"RepeatTwo", 1, 2, 0, 1.0, 6, {"", "1.0", "1.0", "1.0", "", ""}},
        // Delay 1.0 then interval 1.0 with 0.7 s ticks: excess kept after the delay, dropped after.
        TimerCase{"DelayThenForever", 1.0, kVXRepeatForever, 1.0, 0.7, 7, {"", "", "1.4", "1.1", "", "1.4", ""}},
        // A large delta fires only once per tick.
        TimerCase{"OncePerTick", 0.1, kVXRepeatForever, 0, 1.0, 3, {"", "1.0", "1.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Scheduling adds one reference to the target. Updates two and three fire the one-shot timer and
// remove it, which gives that reference back.
TEST_F(SchedulerTest, OnceRemovesItsTargetEntry) {
    Recorder* target = recorder("a");
    const uint32_t before = target->retainCount();
    scheduler->scheduleSelector(kTick, target, 0, 0, 0.5, false);
    EXPECT_EQ(target->retainCount(), before + 1);
    for (int i = 0; i < 3; ++i) scheduler->update(0.5);
    EXPECT_EQ(target->retainCount(), before);
}

// The first tick starts the clock under interval 10. Rescheduling changes only the interval to 1,
// so the next tick of 1.0 fires once; a single entry shows no second timer was made.
TEST_F(SchedulerTest, SchedulingTheSameOperationAgainOnlyChangesTheInterval) {
    Recorder* target = recorder("a");
    scheduler->scheduleSelector(kTick, target, 10, kVXRepeatForever, 0, false);
    tick(1);
    scheduler->scheduleSelector(kTick, target, 1, kVXRepeatForever, 0, false);
    EXPECT_EQ(tick(1), "a.tick(1.0) ");
}

// The system priority sorts before −5. Equal priorities (a and b) keep scheduling order, and 0 and
// 3 follow.
TEST_F(SchedulerTest, UpdatePriorityOrderWhateverTheSchedulingOrder) {
    Recorder *a = recorder("a"), *b = recorder("b"), *system = recorder("sys"), *zero = recorder("zero"),
             *pos = recorder("pos");
    scheduler->scheduleUpdateForTarget(pos, 3, false);
    scheduler->scheduleUpdateForTarget(zero, 0, false);
    scheduler->scheduleUpdateForTarget(a, -5, false);
    scheduler->scheduleUpdateForTarget(b, -5, false);
    scheduler->scheduleUpdateForTarget(system, kVXPrioritySystem, false);
    EXPECT_EQ(tick(0.1), "sys.update a.update b.update zero.update pos.update ");
}

// All updates run before any timer. Timers are grouped by target in the order each target got its
// first timer (b before a), and within a target in scheduling order.
TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndTimersInTargetOrder) {
    Recorder *a = recorder("a"), *b = recorder("b");
    scheduler->scheduleSelector(kTick, b, 0, false);
    scheduler->scheduleSelector(kTick, a, 0, false);
    scheduler->scheduleSelector(kOther, b, 0, false);
    scheduler->scheduleUpdateForTarget(a, 0, false);
    tick(0.1);
    EXPECT_EQ(tick(0.1), "a.update b.tick(0.1) b.other a.tick(0.1) ");
}

// a removes itself during its own update, and b still runs in the same tick.
TEST_F(SchedulerTest, UpdateThatUnschedulesItsOwnTargetLetsLaterEntriesRun) {
    Recorder *a = recorder("a"), *b = recorder("b");
    a->retain();  // keep it for the check below
    a->onUpdate = [&] { scheduler->unscheduleAllForTarget(a); };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    const uint32_t held = a->retainCount();
    EXPECT_EQ(tick(0.1), "a.update b.update ");
    EXPECT_EQ(a->retainCount(), held - 1);  // dropped at the end of the tick
    EXPECT_EQ(tick(0.1), "b.update ");
    a->release();
}

TEST_F(SchedulerTest, TimerThatUnschedulesItselfLetsTheNextTimerRun) {
    Recorder* a = recorder("a");
    // The hook removes the timer that is running; the next timer on the same target still runs
    // this tick.
    a->onTick = [&] { scheduler->unscheduleSelector(kTick, a); };
    scheduler->scheduleSelector(kTick, a, 0, false);
    scheduler->scheduleSelector(kOther, a, 0, false);
    tick(0.1);
    EXPECT_EQ(tick(0.1), "a.tick(0.1) a.other ");
    EXPECT_EQ(tick(0.1), "a.other ");
}

TEST_F(SchedulerTest, TimerThatUnschedulesAnEarlierTimerDoesNotRepeatOrSkip) {
    Recorder* a = recorder("a");
    std::vector<std::string> order;
    scheduler->scheduleSelector(kTick, a, 0, false);
    scheduler->scheduleSelector(kOther, a, 0, false);
    scheduler->scheduleBlockForKey("third", a, 0, kVXRepeatForever, 0, false, [&](double) { log.push_back("third"); });
    // Removing an earlier timer while a later one runs must not shift the walk: third still runs
    // once this tick, and tick is gone on the next.
    a->onOther = [&] { scheduler->unscheduleSelector(kTick, a); };
    tick(0.1);
    EXPECT_EQ(tick(0.1), "a.tick(0.1) a.other third ");
    EXPECT_EQ(tick(0.1), "a.other third ");
}

// a drops all its timers during its tick. b then asks to remove a's tick, which is already gone,
// so the third tick shows only b.
TEST_F(SchedulerTest, LastTimerOfATargetRemovedDuringItsTurnIsDroppedAfterTheTurn) {
    Recorder* a = recorder("a");
    Recorder* b = recorder("b");
    a->onTick = [&] { scheduler->unscheduleAllForTarget(a); };
    b->onTick = [&] { scheduler->unscheduleSelector(kTick, a); };
    scheduler->scheduleSelector(kTick, a, 0, false);
    scheduler->scheduleSelector(kTick, b, 0, false);
    tick(0.1);
    EXPECT_EQ(tick(0.1), "a.tick(0.1) b.tick(0.1) ");
    EXPECT_EQ(tick(0.1), "b.tick(0.1) ");
}

TEST_F(SchedulerTest, ChangesDuringATick) {
    Recorder *a = recorder("a"), *late = recorder("late"), *fresh = recorder("fresh"), *early = recorder("early");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(kTick, a, 0, false);
    bool once = true;
    a->onUpdate = [&] {
        if (!once) return;
        once = false;
        // Lands after the entry taken next: called this tick.
        scheduler->scheduleUpdateForTarget(late, 5, false);
        // A list already walked: next tick.
        scheduler->scheduleUpdateForTarget(early, -5, false);
        // A new timer entry is reached this tick; its first step only starts the clock.
        scheduler->scheduleSelector(kTick, fresh, 0, false);
    };
    EXPECT_EQ(tick(0.1), "a.update late.update ");
    // fresh's first step in tick one only started its clock, so it fires now, after a's timer.
    EXPECT_EQ(tick(0.1), "early.update a.update late.update a.tick(0.1) fresh.tick(0.1) ");
}

TEST_F(SchedulerTest, UnscheduledThenRescheduledDuringATickKeepsItsPriority) {
    Recorder *a = recorder("a"), *b = recorder("b");
    scheduler->scheduleUpdateForTarget(a, 1, false);
    scheduler->scheduleUpdateForTarget(b, 2, false);
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(a);
        // Re-adding during the same tick keeps priority 1, so a still precedes b (2) rather than
        // moving to 9.
        scheduler->scheduleUpdateForTarget(a, 9, false);
    };
    EXPECT_EQ(tick(0.1), "a.update b.update ");
    EXPECT_EQ(tick(0.1), "a.update b.update ");
}

TEST_F(SchedulerTest, AnEntryUnscheduledAndTakenByAnotherTargetKeepsNothingOfTheFirst) {
    Recorder *a = recorder("a"), *b = recorder("b"), *c = recorder("c");
    // a's entry is created paused at priority 5, then removed. c is added at −3 and runs before b.
    // The later checks expect neither the pause nor a's priority to stay with the entry.
    scheduler->scheduleUpdateForTarget(a, 5, true);
    scheduler->scheduleUpdateForTarget(b, 1, false);
    scheduler->unscheduleUpdateForTarget(a);
    scheduler->scheduleUpdateForTarget(c, -3, false);
    EXPECT_EQ(tick(0.1), "c.update b.update ");
    scheduler->unscheduleUpdateForTarget(c);
    scheduler->scheduleUpdateForTarget(a, 0, false);
    EXPECT_EQ(tick(0.1), "a.update b.update ");
    EXPECT_FALSE(scheduler->isTargetPaused(c));
}

TEST_F(SchedulerTest, PausingTargets) {
    Recorder *a = recorder("a"), *neg = recorder("neg");
    scheduler->scheduleSelector(kTick, a, 0, false);
    scheduler->scheduleUpdateForTarget(neg, -1, false);
    scheduler->scheduleSelector(kTick, neg, 0, false);
    tick(0.1);
    // Both targets have timers, so both are returned. neg's update priority −1 is below the
    // minimum 0, so its update keeps running.
    std::vector<Ref<VXObject>> paused = scheduler->pauseAllTargetsWithMinPriority(0);
    EXPECT_EQ(paused.size(), 2u);
    // Timers of every target pause; the negative update keeps running.
    EXPECT_EQ(tick(0.1), "neg.update ");
    EXPECT_TRUE(scheduler->isTargetPaused(a));
    scheduler->resumeTargets(paused);
    // After resuming, updates still run first, then timers in target order: a, then neg.
    EXPECT_EQ(tick(0.1), "neg.update a.tick(0.1) neg.tick(0.1) ");
}

TEST_F(SchedulerTest, PausedArgumentAppliesToANewEntryOnly) {
    Recorder* a = recorder("a");
    // The first call creates a's entry paused; the second, with false, does not unpause it.
    scheduler->scheduleSelector(kTick, a, 0, true);
    scheduler->scheduleSelector(kOther, a, 0, false);
    EXPECT_TRUE(scheduler->isTargetPaused(a));
    EXPECT_EQ(tick(0.1), "");
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityKeepsLowerUpdates) {
    Recorder *system = recorder("sys"), *a = recorder("a");
    scheduler->scheduleUpdateForTarget(system, kVXPrioritySystem, false);
    scheduler->scheduleUpdateForTarget(a, 0, false);
    // kVXPrioritySystem is below kVXPriorityNonSystemMin, so the system update survives;
    // unscheduleAll then removes it too.
    scheduler->unscheduleAllWithMinPriority(kVXPriorityNonSystemMin);
    EXPECT_EQ(tick(0.1), "sys.update ");
    scheduler->unscheduleAll();
    EXPECT_EQ(tick(0.1), "");
}

TEST_F(SchedulerTest, TimeScaleScalesTheDelta) {
    Recorder* a = recorder("a");
    // Each delta is multiplied by the scale: 0.1 reaches the timer as 0.2.
    scheduler->setTimeScale(2);
    scheduler->scheduleSelector(kTick, a, 0, false);
    tick(0.1);
    EXPECT_EQ(tick(0.1), "a.tick(0.2) ");
}

TEST_F(SchedulerTest, CountedTimerCancelsOnItsOwnScheduler) {
    // This scheduler is not the director's: the finished timer must still leave it.
    Recorder* a = recorder("a");
    int fired = 0;
    // Repeat 1 means two firings. Update 1 starts the clock, updates 2 and 3 fire, and the timer
    // is then removed, so updates 4 and 5 add nothing.
    scheduler->scheduleBlockForKey("k", a, 0, 1, 0, false, [&](double) { ++fired; });
    for (int i = 0; i < 5; ++i) scheduler->update(0.1);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(scheduler->isTargetPaused(a));
}

TEST_F(SchedulerTest, Descriptions) {
    EXPECT_NE(scheduler->description().find("| timeScale = 1.00 >"), std::string::npos);
    Recorder* a = recorder("a");
    // Checks the description format: target class name and selector name.
    VXTimerTargetSelector* timer = VXTimerTargetSelector::timerWithTarget(a, kTick);
    EXPECT_NE(timer->description().find("| target:Recorder selector:(tick)>"), std::string::npos);
}

}  // namespace
