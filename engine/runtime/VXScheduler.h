#pragma once
// Calls code of target objects as time passes. The director owns one and ticks it
// once per frame (update). Two kinds of work, both per target:
//  - per-frame update entries: target->update(dt) every tick, in three lists by signed
//    priority (negative ascending, zero, positive ascending; equal priorities in the
//    order scheduled). The director puts its action manager at kVXPrioritySystem.
//  - timers (VXTimer): per target in the order scheduled; targets in the order their
//    entry was created.
// Both kinds keep their target alive while they are scheduled.
//
// Re-entry is the designed case: callbacks may schedule, unschedule and pause anything
// during a tick. Update entries removed during a tick are dropped at its end (and kept for
// reuse, so scheduling an update again allocates nothing); the timer
// being run stays alive until its step ends; the walk of a target's timers neither
// skips nor repeats one. The tick allocates nothing. Main thread only.

// STD
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Vexel
#include "engine/base/VXSpareNodes.h"
#include "engine/runtime/VXTimer.h"

class VXArray;

/// The priority the director gives its action manager: before every other update.
inline constexpr int64_t kVXPrioritySystem = INT32_MIN;
/// The lowest priority a user update should take.
inline constexpr int64_t kVXPriorityNonSystemMin = INT32_MIN + 1;

class VXScheduler : public VXObject {
    VX_CLASS(VXScheduler)

public:
    /// The director's scheduler (older name).
    static VXScheduler* sharedScheduler();

    /// Time scale 1, nothing scheduled.
    bool init();
    /// "<VXScheduler = 0x… | timeScale = 1.00 >"
    std::string description() const override;

    double timeScale() const { return _timeScale; }
    /// Not clamped: 0 freezes, negative runs time backwards.
    void setTimeScale(double scale) { _timeScale = scale; }
    bool isPaused() const { return _paused; }

    // Timers.
    /// Scheduling an operation the target already has changes only its interval.
    /// paused applies only when the target has no timers yet.
    void scheduleSelector(VXSelector<double> selector, VXObject* target, double interval, uint32_t repeat, double delay,
                          bool paused);
    /// Forever, no delay.
    void scheduleSelector(VXSelector<double> selector, VXObject* target, double interval, bool paused);
    /// Older argument order of scheduleSelector(selector, target, interval, repeat, delay, paused).
    void scheduleSelectorPaused(VXSelector<double> selector, VXObject* target, double interval, bool paused,
                                uint32_t repeat, double delay) {
        scheduleSelector(selector, target, interval, repeat, delay, paused);
    }
    /// As scheduleSelector; blocks are told apart within a target by key.
    void scheduleBlockForKey(const std::string& key, VXObject* target, double interval, uint32_t repeat, double delay,
                             bool paused, VXTimerBlock::Block block);
    void unscheduleSelector(VXSelector<double> selector, VXObject* target);
    void unscheduleBlockForKey(const std::string& key, VXObject* target);

    // Per-frame updates.
    /// target->update(dt) every tick. A target that already has an entry keeps its
    /// priority and paused flag (only a pending removal is cancelled).
    template <class T>
    void scheduleUpdateForTarget(T* target, int64_t priority, bool paused) {
        scheduleUpdate(target, vx_selector(T, update), priority, paused);
    }
    /// The same with an explicit update operation.
    void scheduleUpdate(VXObject* target, VXSelector<double> update, int64_t priority, bool paused);
    /// During a tick the entry is only marked and removed at the tick's end.
    void unscheduleUpdateForTarget(VXObject* target);

    /// Timers and the per-frame update of target.
    void unscheduleAllForTarget(VXObject* target);
    /// Everything, the director's action manager too.
    void unscheduleAll();
    /// Every timer, and the per-frame updates of priority >= minPriority.
    void unscheduleAllWithMinPriority(int64_t minPriority);
    /// Older names.
    void unscheduleAllSelectorsForTarget(VXObject* target) { unscheduleAllForTarget(target); }
    void unscheduleAllSelectorsWithMinPriority(int64_t minPriority) { unscheduleAllWithMinPriority(minPriority); }
    void unscheduleAllSelectors() { unscheduleAll(); }

    // Pausing.
    void pauseTarget(VXObject* target);
    void resumeTarget(VXObject* target);
    /// The timer entry's flag when target has timers, else the update entry's, else false.
    bool isTargetPaused(VXObject* target) const;
    /// Pauses everything; answers the targets paused, each once.
    std::vector<Ref<VXObject>> pauseAllTargets();
    /// Pauses every timer entry and the update entries of priority >= minPriority.
    std::vector<Ref<VXObject>> pauseAllTargetsWithMinPriority(int64_t minPriority);
    void resumeTargets(const std::vector<Ref<VXObject>>& targets);

    /// The tick: dt seconds, scaled by timeScale.
    void update(double dt);

protected:
    // Out of line: the table entries are defined in the implementation.
    VXScheduler();
    ~VXScheduler() override;

private:
    struct ListEntry;
    struct HashUpdateEntry;
    struct HashSelectorEntry;
    struct UpdateList;

    void appendIn(UpdateList& list, VXObject* target, VXSelector<double> update, bool paused);
    void priorityIn(UpdateList& list, VXObject* target, VXSelector<double> update, int64_t priority, bool paused);
    static void unlink(UpdateList& list, ListEntry* entry);
    void removeUpdateFromHash(ListEntry* entry);
    HashSelectorEntry* findTimers(VXObject* target) const;
    HashSelectorEntry* timersForScheduling(VXObject* target, bool paused);
    /// Removes the timer at index from entry, keeping the tick's walk and the timer being run safe.
    void removeTimerAtIndex(HashSelectorEntry* entry, uint64_t index);
    void removeHashElement(HashSelectorEntry* entry);
    void pauseUpdatesWithMinPriority(int64_t minPriority, bool pause, std::vector<Ref<VXObject>>* targets);
    void addTimer(HashSelectorEntry* entry, VXTimer* timer);

    double _timeScale = 1.0;
    // Each list is doubly linked in order; owned by the list.
    struct UpdateList {
        ListEntry* head = nullptr;
        ListEntry* tail = nullptr;
    };
    UpdateList updatesNeg;
    UpdateList updates0;
    UpdateList updatesPos;
    std::unordered_map<VXObject*, std::unique_ptr<HashUpdateEntry>> hashForUpdates;
    // Entries of targets unscheduled, kept for the next: particle systems come and go every removal.
    VXSpareNodes<decltype(hashForUpdates)> spareUpdates;
    // Keyed by target; the entries also form a list in creation order, walked by the tick.
    std::unordered_map<VXObject*, std::unique_ptr<HashSelectorEntry>> hashForTimers;
    HashSelectorEntry* _firstTimers = nullptr;
    HashSelectorEntry* _lastTimers = nullptr;
    HashSelectorEntry* currentTarget = nullptr;
    bool currentTargetSalvaged = false;
    bool updateHashLocked = false;
    bool _paused = false;
};
