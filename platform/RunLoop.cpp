/*
 * Implements the loop declared in RunLoop.h: post() queues tasks under mutex_ from any thread,
 * while delayed calls (a heap ordered by dueLater) and frame sources (a map by id) are touched
 * only on the loop's thread. Each runPass takes the posted batch under the lock, then runs due
 * delayed calls, due frame sources and the after-pass observers at one timestamp. run() repeats
 * passes and sleeps until nextDueTime(), through the host's waiter when setWaiter installed one,
 * else on posted_cv_, which post() and stop() notify.
 */
#include "platform/RunLoop.h"

// STD
#include <algorithm>
#include <cassert>
#include <chrono>
#include <limits>

// Platform
#include "platform/NeverDestroyed.h"

namespace platform {
namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What nextDueTime answers with nothing scheduled; run() then waits only for a post or stop().
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

RunLoop& RunLoop::main() {
    static NeverDestroyed<RunLoop> loop;
    return loop.get();
}

RunLoop::RunLoop() {
    posted_.reserve(16);
    running_.reserve(16);
    delayed_.reserve(64);
}

bool RunLoop::dueLater(const DelayedCall& a, const DelayedCall& b) {
    // A true answer puts a after b, so the front is the earliest call, and on a tie the lower id:
    // of two calls due at 2.0 with ids 5 and 3, id 3 runs first.
    return a.due > b.due || (a.due == b.due && a.id > b.id);
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    // wake_ reaches a host waiter, which does not watch posted_cv_.
    posted_cv_.notify_one();
    if (wake_) wake_();
}

RunLoop::Id RunLoop::performAfterDelay(double delaySeconds, Task task) {
    const Id id = nextId_++;
    // A negative delay is clamped to zero, so the call runs on the next pass.
    delayed_.push_back({now() + std::max(0.0, delaySeconds), id, std::move(task)});
    std::push_heap(delayed_.begin(), delayed_.end(), dueLater);
    return id;
}

void RunLoop::cancel(Id id) {
    const auto found = std::find_if(delayed_.begin(), delayed_.end(), [id](const DelayedCall& call) { return call.id == id; });
    // Only the task is emptied: the entry stays in the heap, keeping its order valid, and is
    // popped and skipped when due.
    if (found != delayed_.end()) found->task = nullptr;
}

RunLoop::Id RunLoop::addFrameSource(double intervalSeconds, FrameCallback callback) {
    const Id id = nextId_++;
    // The first firing is one interval from now: interval 0.02 at now 10.0 is due at 10.02.
    frameSources_.emplace(id, FrameSource{intervalSeconds, now() + intervalSeconds, std::make_shared<FrameCallback>(std::move(callback))});
    return id;
}

void RunLoop::removeFrameSource(Id id) { frameSources_.erase(id); }

void RunLoop::addAfterPassObserver(Task observer) { afterPass_.push_back(std::move(observer)); }

double RunLoop::now() const { return manualClock_ ? manualNow_ : steadySeconds(); }

void RunLoop::useManualClock(double startSeconds) {
    manualClock_ = true;
    manualNow_ = startSeconds;
}

void RunLoop::advanceTo(double seconds) {
    assert(manualClock_ && "advanceTo needs the manual clock");
    // The clock never moves back: advanceTo(5) at manual time 8 stays at 8 but still runs a pass.
    manualNow_ = std::max(manualNow_, seconds);
    runPass();
}

void RunLoop::runPass() {
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps both buffers' storage; tasks posted during the batch land in posted_.
        running_.swap(posted_);
    }
    // A task may post more: those wait for the next pass, so a pass always ends.
    for (Task& task : running_) task();
    running_.clear();

    const double time = now();
    runDueDelayedCalls(time);
    fireDueFrameSources(time);
    // An index, not an iterator: an observer that adds another cannot invalidate the loop, and the
    // new one runs this pass.
    for (size_t i = 0; i < afterPass_.size(); ++i) afterPass_[i]();
}

void RunLoop::runDueDelayedCalls(double time) {
    // One at a time from the front: a call may add or cancel others.
    while (!delayed_.empty() && delayed_.front().due <= time) {
        std::pop_heap(delayed_.begin(), delayed_.end(), dueLater);
        Task task = std::move(delayed_.back().task);
        delayed_.pop_back();
        if (task) task();
    }
}

void RunLoop::fireDueFrameSources(double time) {
    // By id, looked up again each step: a callback may add or remove sources (its own included).
    Id next = 0;
    // Ids start at 1, so upper_bound(0) finds the first source.
    for (auto it = frameSources_.upper_bound(next); it != frameSources_.end(); it = frameSources_.upper_bound(next)) {
        next = it->first;
        FrameSource& source = it->second;
        if (source.nextDue > time) continue;
        // Skip missed refreshes instead of firing them in a burst.
        source.nextDue = std::max(source.nextDue + source.interval, time + source.interval * 0.5);
        // The copy keeps the callback alive if it erases its own source.
        const std::shared_ptr<FrameCallback> callback = source.callback;
        (*callback)(time);
    }
}

double RunLoop::nextDueTime() const {
    double due = kNever;
    if (!delayed_.empty()) due = delayed_.front().due;
    for (const auto& [id, source] : frameSources_) due = std::min(due, source.nextDue);
    return due;
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
    }
    for (;;) {
        runPass();
        std::unique_lock lock(mutex_);
        if (stopRequested_) return;
        if (!posted_.empty()) continue;
        if (manualClock_ && nextDueTime() != kNever) {
            // Nothing is waited for: the clock jumps to the next due time.
            lock.unlock();
            if (wait_) wait_(0);
            manualNow_ = std::max(manualNow_, nextDueTime());
            continue;
        }
        // An overdue call gives a zero wait.
        const double wait = std::max(0.0, nextDueTime() - now());
        if (wait_) {
            lock.unlock();
            wait_(wait);
        } else if (wait == kNever) {
            // The predicate covers spurious wakeups and a post made before the wait began.
            posted_cv_.wait(lock, [this] { return stopRequested_ || !posted_.empty(); });
        } else {
            posted_cv_.wait_for(lock, std::chrono::duration<double>(wait),
                                [this] { return stopRequested_ || !posted_.empty(); });
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    posted_cv_.notify_one();
    if (wake_) wake_();
}

void RunLoop::resetForTesting() {
    std::vector<Task> posted;
    {
        std::lock_guard lock(mutex_);
        posted.swap(posted_);
    }
    std::vector<DelayedCall> delayed;
    delayed.swap(delayed_);
    // The emptied vectors keep their old capacity for the next calls.
    posted_.reserve(posted.capacity());
    delayed_.reserve(delayed.capacity());
    manualClock_ = false;
    manualNow_ = 0;
}  // the dropped tasks go here, outside the lock: what they hold may post while it goes

void RunLoop::setWaiter(std::function<void(double)> wait, std::function<void()> wake) {
    wait_ = std::move(wait);
    wake_ = std::move(wake);
}

}  // namespace platform
