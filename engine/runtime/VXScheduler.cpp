/*
 * Keeps two kinds of scheduled work per target and runs them in update. Per-frame entries sit in
 * three doubly linked lists sorted by priority and are found through hashForUpdates. Timer arrays
 * live in HashSelectorEntry records that are found through hashForTimers and chained in creation
 * order. An unschedule call removes its record at once unless the tick is walking it; in that case
 * it only sets markedForDeletion, currentTimerSalvaged or currentTargetSalvaged, and update
 * finishes the removal. Each record holds a Ref to its target, so the target stays alive while it
 * is scheduled.
 */
#include "engine/runtime/VXScheduler.h"

// STD
#include <cstdio>
#include <unordered_set>

// Vexel
#include "engine/base/VXArray.h"
#include "engine/runtime/VXDirector.h"

// A node of one update list. target is a raw pointer because the owning HashUpdateEntry holds the
// Ref. markedForDeletion is set only while the tick walks the lists.
struct VXScheduler::ListEntry {
    ListEntry* prev = nullptr;
    ListEntry* next = nullptr;
    VXSelector<double> update;
    VXObject* target = nullptr;
    int64_t priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
};

// Owns its list node. list records which of the three lists holds the node, so removal can unlink
// it without looking at the priority again.
struct VXScheduler::HashUpdateEntry {
    UpdateList* list = nullptr;
    ListEntry entry;
    Ref<VXObject> target;
};

// timerIndex and currentTimer are the tick's cursor into timers, and removeTimerAtIndex reads
// them. currentTimerSalvaged means an extra retain was taken that the tick must release.
struct VXScheduler::HashSelectorEntry {
    Ref<VXArray> timers;
    Ref<VXObject> target;
    uint64_t timerIndex = 0;
    VXTimer* currentTimer = nullptr;
    bool currentTimerSalvaged = false;
    bool paused = false;
    HashSelectorEntry* prev = nullptr;
    HashSelectorEntry* next = nullptr;
};

VXScheduler::VXScheduler() = default;

VXScheduler* VXScheduler::sharedScheduler() { return VXDirector::sharedDirector()->scheduler(); }

bool VXScheduler::init() {
    _timeScale = 1.0;
    return true;
}

// Releases every target reference that the scheduler still holds.
VXScheduler::~VXScheduler() { unscheduleAll(); }

std::string VXScheduler::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "<%s = %p | timeScale = %0.2f >", className(), static_cast<const void*>(this),
                  _timeScale);
    return text;
}

// Timers.

VXScheduler::HashSelectorEntry* VXScheduler::findTimers(VXObject* target) const {
    auto found = hashForTimers.find(target);
    return found == hashForTimers.end() ? nullptr : found->second.get();
}

// paused applies only when the entry is created here. A new entry goes on the tail of the creation
// chain, so the tick visits targets in the order their entries were first made.
VXScheduler::HashSelectorEntry* VXScheduler::timersForScheduling(VXObject* target, bool paused) {
    HashSelectorEntry* entry = findTimers(target);
    if (!entry) {
        auto created = std::make_unique<HashSelectorEntry>();
        entry = created.get();
        entry->target = target;
        entry->paused = paused;
        entry->prev = _lastTimers;
        if (_lastTimers) _lastTimers->next = entry;
        else _firstTimers = entry;
        _lastTimers = entry;
        hashForTimers.emplace(target, std::move(created));
    }
    // An entry found in the table may lack an array; one is made here.
    if (!entry->timers) entry->timers = Ref<VXArray>(VXArray::arrayWithCapacity(10));
    return entry;
}

void VXScheduler::addTimer(HashSelectorEntry* entry, VXTimer* timer) {
    timer->setScheduler(this);
    entry->timers->addObject(timer);
}

void VXScheduler::scheduleSelector(VXSelector<double> selector, VXObject* target, double interval, uint32_t repeat,
                                   double delay, bool paused) {
    if (!selector || !target) return;
    HashSelectorEntry* entry = timersForScheduling(target, paused);
    // A selector already scheduled for this target keeps its timer. Only the interval changes, and
    // the repeat, delay and paused arguments are ignored.
    for (VXObject* object : *entry->timers) {
        auto* timer = dynamic_cast<VXTimerTargetSelector*>(object);
        if (timer && timer->selector() == selector) {
            timer->setInterval(interval);
            return;
        }
    }
    Ref<VXTimerTargetSelector> timer = vxNew<VXTimerTargetSelector>(
        [&](VXTimerTargetSelector& t) { return t.initWithTarget(target, selector, interval, repeat, delay); });
    addTimer(entry, timer);
}

void VXScheduler::scheduleSelector(VXSelector<double> selector, VXObject* target, double interval, bool paused) {
    scheduleSelector(selector, target, interval, kVXRepeatForever, 0, paused);
}

void VXScheduler::scheduleBlockForKey(const std::string& key, VXObject* target, double interval, uint32_t repeat,
                                      double delay, bool paused, VXTimerBlock::Block block) {
    if (!target) return;
    HashSelectorEntry* entry = timersForScheduling(target, paused);
    // Same rule by key: on a duplicate key the new block is dropped and only the interval changes.
    for (VXObject* object : *entry->timers) {
        auto* timer = dynamic_cast<VXTimerBlock*>(object);
        if (timer && timer->key() == key) {
            timer->setInterval(interval);
            return;
        }
    }
    Ref<VXTimerBlock> timer = vxNew<VXTimerBlock>([&](VXTimerBlock& t) {
        return t.initWithTarget(target, interval, repeat, delay, key, std::move(block));
    });
    addTimer(entry, timer);
}

void VXScheduler::removeTimerAtIndex(HashSelectorEntry* entry, uint64_t index) {
    VXObject* timer = entry->timers->objectAtIndex(index);
    // When a timer unschedules itself during its own step, it is retained once here; update
    // releases it after the step returns.
    if (timer == entry->currentTimer && !entry->currentTimerSalvaged) {
        // The timer being run must outlive its own step.
        entry->currentTimer->retain();
        entry->currentTimerSalvaged = true;
    }
    entry->timers->removeObjectAtIndex(index);
    // Keeps the walk of the current tick from skipping or repeating a timer (the index
    // wraps below zero and comes back to 0 on the walk's increment).
    if (entry->timerIndex >= index) entry->timerIndex -= 1;
    if (entry->timers->count() == 0) {
        // When the tick is inside this target's timers, deleting the entry now would pull it out
        // from under the walk, so update deletes it after the walk.
        if (currentTarget == entry) currentTargetSalvaged = true;
        else removeHashElement(entry);
    }
}

void VXScheduler::unscheduleSelector(VXSelector<double> selector, VXObject* target) {
    if (!selector || !target) return;
    HashSelectorEntry* entry = findTimers(target);
    if (!entry || !entry->timers) return;
    // Only the first matching timer is removed; with no match the call does nothing.
    for (uint64_t i = 0; i < entry->timers->count(); ++i) {
        auto* timer = dynamic_cast<VXTimerTargetSelector*>(entry->timers->objectAtIndex(i));
        if (timer && timer->selector() == selector) {
            removeTimerAtIndex(entry, i);
            return;
        }
    }
}

void VXScheduler::unscheduleBlockForKey(const std::string& key, VXObject* target) {
    if (!target) return;
    HashSelectorEntry* entry = findTimers(target);
    if (!entry || !entry->timers) return;
    for (uint64_t i = 0; i < entry->timers->count(); ++i) {
        auto* timer = dynamic_cast<VXTimerBlock*>(entry->timers->objectAtIndex(i));
        if (timer && timer->key() == key) {
            removeTimerAtIndex(entry, i);
            return;
        }
    }
}

void VXScheduler::removeHashElement(HashSelectorEntry* entry) {
    // Unlinks the entry from the creation chain; the entry pointer is invalid once the erase
    // returns.
    if (entry->prev) entry->prev->next = entry->next;
    else _firstTimers = entry->next;
    if (entry->next) entry->next->prev = entry->prev;
    else _lastTimers = entry->prev;
    // Erasing releases the array and then the target; keep the target's last reference
    // until the entry is gone from the table.
    Ref<VXObject> target = entry->target;
    hashForTimers.erase(target.get());
}

// Per-frame updates.

void VXScheduler::unlink(UpdateList& list, ListEntry* entry) {
    if (entry->prev) entry->prev->next = entry->next;
    else list.head = entry->next;
    if (entry->next) entry->next->prev = entry->prev;
    else list.tail = entry->prev;
    entry->prev = entry->next = nullptr;
}

void VXScheduler::appendIn(UpdateList& list, VXObject* target, VXSelector<double> update, bool paused) {
    // Every entry in updates0 has priority 0, so the search in priorityIn always places the new
    // one at the tail.
    priorityIn(list, target, update, 0, paused);
}

void VXScheduler::priorityIn(UpdateList& list, VXObject* target, VXSelector<double> update, int64_t priority,
                             bool paused) {
    std::unique_ptr<HashUpdateEntry>& hashEntry = spareUpdates.insert(hashForUpdates, target);
    // The slot can already hold an entry when it comes from spareUpdates; that entry is reused and
    // reset below instead of being allocated again.
    if (!hashEntry) hashEntry = std::make_unique<HashUpdateEntry>();
    hashEntry->list = &list;
    hashEntry->target = target;
    ListEntry* entry = &hashEntry->entry;
    *entry = ListEntry{};
    entry->update = update;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    // Before the first entry of greater priority: equal priorities keep their order.
    ListEntry* before = list.head;
    while (before && before->priority <= priority) before = before->next;
    entry->next = before;
    entry->prev = before ? before->prev : list.tail;
    if (entry->prev) entry->prev->next = entry;
    else list.head = entry;
    if (before) before->prev = entry;
    else list.tail = entry;
}

void VXScheduler::scheduleUpdate(VXObject* target, VXSelector<double> update, int64_t priority, bool paused) {
    if (!target || !update) return;
    auto found = hashForUpdates.find(target);
    // An existing entry keeps its list, priority, operation and paused flag; clearing the mark
    // only cancels a removal still pending from this tick.
    if (found != hashForUpdates.end()) {
        found->second->entry.markedForDeletion = false;
        return;
    }
    if (priority == 0) appendIn(updates0, target, update, paused);
    else if (priority < 0) priorityIn(updatesNeg, target, update, priority, paused);
    else priorityIn(updatesPos, target, update, priority, paused);
}

void VXScheduler::removeUpdateFromHash(ListEntry* entry) {
    auto found = hashForUpdates.find(entry->target);
    if (found == hashForUpdates.end()) return;
    unlink(*found->second->list, entry);
    // The target goes last: releasing it may free it.
    Ref<VXObject> target = std::move(found->second->target);
    // The node goes to spareUpdates for the next scheduleUpdate, and the moved Ref releases the
    // target only when this function returns.
    spareUpdates.keep(hashForUpdates.extract(found));
}

void VXScheduler::unscheduleUpdateForTarget(VXObject* target) {
    if (!target) return;
    auto found = hashForUpdates.find(target);
    if (found == hashForUpdates.end()) return;
    // updateHashLocked is true only inside update, where unlinking would break the walk of the
    // lists.
    if (updateHashLocked) found->second->entry.markedForDeletion = true;
    else removeUpdateFromHash(&found->second->entry);
}

// Everything.

void VXScheduler::unscheduleAllForTarget(VXObject* target) {
    if (!target) return;
    // The target may live only through its entries.
    Ref<VXObject> keep(target);
    if (HashSelectorEntry* entry = findTimers(target)) {
        if (entry->timers) {
            // Same protection as in removeTimerAtIndex: removeAllObjects must not free the timer
            // whose step is running.
            if (entry->currentTimer && !entry->currentTimerSalvaged &&
                entry->timers->containsObject(entry->currentTimer)) {
                entry->currentTimer->retain();
                entry->currentTimerSalvaged = true;
            }
            entry->timers->removeAllObjects();
        }
        // Same deferral as in removeTimerAtIndex for the target being ticked.
        if (currentTarget == entry) currentTargetSalvaged = true;
        else removeHashElement(entry);
    }
    unscheduleUpdateForTarget(target);
}

void VXScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kVXPrioritySystem); }

void VXScheduler::unscheduleAllWithMinPriority(int64_t minPriority) {
    // Timers are removed whatever minPriority is. next is read before each call because the call
    // may free the current entry.
    for (HashSelectorEntry* entry = _firstTimers; entry;) {
        HashSelectorEntry* next = entry->next;
        unscheduleAllForTarget(entry->target);
        entry = next;
    }
    auto unscheduleFrom = [&](UpdateList& list) {
        for (ListEntry* entry = list.head; entry;) {
            ListEntry* next = entry->next;
            if (entry->priority >= minPriority) unscheduleUpdateForTarget(entry->target);
            entry = next;
        }
    };
    // A list is skipped only when none of its priorities can reach minPriority. With minPriority
    // 0, updatesNeg is left alone, while updates0 and updatesPos are cleared.
    if (minPriority < 0) unscheduleFrom(updatesNeg);
    if (minPriority <= 0) unscheduleFrom(updates0);
    unscheduleFrom(updatesPos);
}

// Pausing.

void VXScheduler::pauseTarget(VXObject* target) {
    // A target with no entries is unaffected, so pausing it before it is scheduled has no effect
    // on its later entries.
    if (HashSelectorEntry* entry = findTimers(target)) entry->paused = true;
    auto found = hashForUpdates.find(target);
    if (found != hashForUpdates.end()) found->second->entry.paused = true;
}

void VXScheduler::resumeTarget(VXObject* target) {
    if (HashSelectorEntry* entry = findTimers(target)) entry->paused = false;
    auto found = hashForUpdates.find(target);
    if (found != hashForUpdates.end()) found->second->entry.paused = false;
}

bool VXScheduler::isTargetPaused(VXObject* target) const {
    // When a target has both kinds of entry, only the timer entry's flag is answered.
    if (HashSelectorEntry* entry = findTimers(target)) return entry->paused;
    auto found = hashForUpdates.find(target);
    return found != hashForUpdates.end() && found->second->entry.paused;
}

std::vector<Ref<VXObject>> VXScheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(kVXPrioritySystem); }

std::vector<Ref<VXObject>> VXScheduler::pauseAllTargetsWithMinPriority(int64_t minPriority) {
    std::vector<Ref<VXObject>> paused;
    paused.reserve(50);
    // A target with both timers and an update entry is listed once.
    std::unordered_set<VXObject*> seen;
    auto add = [&](VXObject* target) {
        if (seen.insert(target).second) paused.emplace_back(target);
    };
    for (HashSelectorEntry* entry = _firstTimers; entry; entry = entry->next) {
        // Every timer entry is paused, whatever minPriority is.
        entry->paused = true;
        add(entry->target);
    }
    auto pauseIn = [&](UpdateList& list) {
        for (ListEntry* entry = list.head; entry; entry = entry->next) {
            if (entry->priority < minPriority) continue;
            entry->paused = true;
            add(entry->target);
        }
    };
    if (minPriority < 0) pauseIn(updatesNeg);
    if (minPriority <= 0) pauseIn(updates0);
    pauseIn(updatesPos);
    return paused;
}

void VXScheduler::resumeTargets(const std::vector<Ref<VXObject>>& targets) {
    // Targets that have since lost their entries are skipped by resumeTarget.
    for (const Ref<VXObject>& target : targets) resumeTarget(target);
}

// The tick.

void VXScheduler::update(double dt) {
    if (_paused) return;
    updateHashLocked = true;
    // With timeScale 0.5, a frame of 0.016 s advances everything by 0.008 s.
    if (_timeScale != 1.0) dt *= _timeScale;

    // Per-frame updates. The following entry is taken before each call; removals are
    // only marked during the tick, so it stays valid.
    for (UpdateList* list : {&updatesNeg, &updates0, &updatesPos}) {
        for (ListEntry* entry = list->head; entry;) {
            ListEntry* next = entry->next;
            // Entries marked during this tick are skipped here, even when they were marked by an
            // earlier callback in the same walk.
            if (!entry->paused && !entry->markedForDeletion) entry->update(entry->target, dt);
            entry = next;
        }
    }

    // Timers, target by target in creation order.
    for (HashSelectorEntry* entry = _firstTimers; entry;) {
        // Lets removeTimerAtIndex and unscheduleAllForTarget see which entry the walk stands on
        // and defer deleting it.
        currentTarget = entry;
        currentTargetSalvaged = false;
        if (!entry->paused && entry->timers) {
            // The cursor lives in the entry, so removals during a step can adjust it.
            for (entry->timerIndex = 0; entry->timerIndex < entry->timers->count(); ++entry->timerIndex) {
                entry->currentTimer = static_cast<VXTimer*>(entry->timers->objectAtIndex(entry->timerIndex));
                entry->currentTimerSalvaged = false;
                entry->currentTimer->update(dt);
                // Drops the extra retain taken when this timer was removed during its own step.
                if (entry->currentTimerSalvaged) entry->currentTimer->release();
                entry->currentTimer = nullptr;
            }
        }
        // next is read only after the timers have run, so entries removed by their callbacks are
        // already unlinked from the chain.
        HashSelectorEntry* next = entry->next;
        // An entry whose removal was deferred survives when a timer was scheduled for its target
        // again during the tick.
        if (currentTargetSalvaged && entry->timers->count() == 0) removeHashElement(entry);
        entry = next;
    }

    // Drop the update entries removed during the tick.
    for (UpdateList* list : {&updatesNeg, &updates0, &updatesPos}) {
        for (ListEntry* entry = list->head; entry;) {
            ListEntry* next = entry->next;
            // No walk is active anymore, so the marked entries can be unlinked and their nodes
            // kept as spares.
            if (entry->markedForDeletion) removeUpdateFromHash(entry);
            entry = next;
        }
    }

    // From here on, unschedule calls remove entries immediately.
    updateHashLocked = false;
    currentTarget = nullptr;
}
