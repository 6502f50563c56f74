#include "game/board/DelayedCalls.h"

// STD
#include <algorithm>

void DelayedCalls::perform(double delay, std::function<void()> task) { schedule(delay, nullptr, {}, std::move(task)); }

void DelayedCalls::perform(double delay, VXObject* target, VXSelector<> operation) {
    schedule(delay, target, operation, {});
}

void DelayedCalls::schedule(double delay, VXObject* target, VXSelector<> operation, std::function<void()> task) {
    const uint64_t key = ++lastKey_;
    // Two words copied as they are: the run loop's function keeps them without allocating.
    const platform::RunLoop::Id id = platform::RunLoop::main().performAfterDelay(delay, [this, key] { run(key); });
    pending_.push_back({id, key, Ref<VXObject>(target), operation, std::move(task)});
}

void DelayedCalls::run(uint64_t key) {
    const auto found = std::find_if(pending_.begin(), pending_.end(), [key](const Call& call) { return call.key == key; });
    if (found == pending_.end()) return;
    Call call = std::move(*found);
    if (found != pending_.end() - 1) *found = std::move(pending_.back());
    pending_.pop_back();
    if (call.operation)
        call.operation(call.target.get());
    else if (call.task)
        call.task();
}

void DelayedCalls::cancelAll() {
    // Releasing what the calls hold may add calls: they are taken out first.
    std::vector<Call> pending;
    pending.swap(pending_);
    for (const Call& call : pending) platform::RunLoop::main().cancel(call.id);
    pending.clear();
    // The storage comes back for the next calls unless a release added some meanwhile.
    if (pending_.empty()) pending_.swap(pending);
}
