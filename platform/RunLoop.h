#pragma once
// The main thread's run loop: one pass runs the posted tasks, the one-shot delayed
// calls that are due, the frame sources (display links) that are due, then the
// after-pass observers (the autorelease drain). run() repeats passes, waiting for the
// next due time in between, until stop().
//
// Time comes from a clock that is either the steady wall clock or, for tests, a
// manual clock moved by advanceTo(): then every delayed call due by that time runs in
// due order, and each due frame source fires once with the new time as its timestamp
// (a late display link skips the frames it missed, it never bunches them). run() on a
// manual clock waits for nothing: it jumps the clock to the next due time, so each
// frame is exactly one interval after the last however long the work took.
//
// post() may be called from any thread; everything else belongs to the loop's thread.

// STD
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class RunLoop {
public:
    using Task = std::function<void()>;
    /// Receives the frame's timestamp in seconds of the loop's clock.
    using FrameCallback = std::function<void(double timestamp)>;
    /// Non-zero handle of a delayed call or a frame source.
    using Id = uint64_t;

    /// The main thread's loop (created on first use, never destroyed: posts stay safe during exit).
    static RunLoop& main();

    RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    /// Any thread: runs task at the start of the next pass, in posting order.
    void post(Task task);
    /// One-shot call after delaySeconds (≥ 0); cancellable until it runs.
    Id performAfterDelay(double delaySeconds, Task task);
    /// Drops a delayed call that has not run yet; unknown or spent ids are ignored.
    void cancel(Id id);

    /// A frame source firing every intervalSeconds from now; see the clock note above.
    Id addFrameSource(double intervalSeconds, FrameCallback callback);
    void removeFrameSource(Id id);

    /// Runs after every pass, in adding order (the autorelease drain goes here).
    void addAfterPassObserver(Task observer);

    /// Seconds on the loop's clock.
    double now() const;
    /// Switches to a manual clock that stands at the given time until advanced.
    void useManualClock(double startSeconds);
    bool hasManualClock() const { return manualClock_; }
    /// Manual clock only: moves the clock to seconds (never back) and runs one pass.
    void advanceTo(double seconds);

    /// One pass at the current time.
    void runPass();
    /// Passes until stop(); between passes waits for the next due time (a manual clock
    /// jumps to it) or a post.
    void run();
    /// Any thread: makes run() return after the current pass.
    void stop();
    /// Tests only: drops the posted tasks and the delayed calls not yet run and goes back to
    /// the steady clock, as a new process starts; frame sources and observers stay with their owners.
    void resetForTesting();
    /// Replaces the wait between passes (the SDL host waits on its event queue and pumps it).
    /// wait(seconds) may return early; wake() is called from any thread by post() and stop().
    void setWaiter(std::function<void(double seconds)> wait, std::function<void()> wake);

private:
    struct DelayedCall {
        double due;
        Id id;
        Task task;  ///< empty once cancelled: skipped when it comes due
    };
    /// Heap order: the call due first (then the one posted first) at the front.
    static bool dueLater(const DelayedCall& a, const DelayedCall& b);
    struct FrameSource {
        double interval;
        double nextDue;
        std::shared_ptr<FrameCallback> callback;  // shared: a callback may remove its own source
    };

    double nextDueTime() const;
    void runDueDelayedCalls(double time);
    void fireDueFrameSources(double time);

    mutable std::mutex mutex_;  // guards posted_, stopRequested_
    std::condition_variable posted_cv_;
    std::vector<Task> posted_;
    std::vector<Task> running_;  // the batch being run, kept to reuse its storage
    bool stopRequested_ = false;

    std::vector<DelayedCall> delayed_;  // a heap (dueLater); its storage is kept for the next calls
    std::map<Id, FrameSource> frameSources_;
    std::vector<Task> afterPass_;
    Id nextId_ = 1;

    bool manualClock_ = false;
    double manualNow_ = 0;
    std::function<void(double)> wait_;
    std::function<void()> wake_;
};

}  // namespace platform
