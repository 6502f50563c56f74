#pragma once
// One-shot delayed calls of a board and the objects drawn on it (stars, fireworks),
// run by the main run loop outside the scheduler: pausing the director or the board
// does not stop them. The board cancels the whole group when it is cleaned up or
// destroyed, so no call runs on a freed board and no sound plays after the player
// left. Reference-counted so stars and fireworks can share their board's group.
// Stars and fireworks call an operation of their own many times per removal: that form
// keeps its records for the next calls, so once warm it allocates nothing here (the run
// loop's own queue is its own). Main thread only.

// STD
#include <functional>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/VXSelector.h"

// Platform
#include "platform/RunLoop.h"

class DelayedCalls : public VXObject {
    VX_CLASS(DelayedCalls)

public:
    static Ref<DelayedCalls> group() { return vxNew<DelayedCalls>(); }
    bool init() { return true; }

    /// Runs task once after delay seconds on the main run loop, unless cancelled first.
    /// The task's captures live until it runs or is cancelled.
    void perform(double delay, std::function<void()> task);
    /// Calls operation on target once after delay seconds, unless cancelled first; target
    /// is kept alive until then.
    void perform(double delay, VXObject* target, VXSelector<> operation);
    /// Drops every call that has not run yet.
    void cancelAll();
    /// Calls still waiting.
    size_t pendingCount() const { return pending_.size(); }

protected:
    DelayedCalls() = default;
    ~DelayedCalls() override { cancelAll(); }

private:
    struct Call {
        platform::RunLoop::Id id = 0;
        uint64_t key = 0;  // ours, known before the run loop's id
        Ref<VXObject> target;
        VXSelector<> operation;
        std::function<void()> task;  // when there is no operation
    };
    void schedule(double delay, VXObject* target, VXSelector<> operation, std::function<void()> task);
    void run(uint64_t key);

    std::vector<Call> pending_;
    uint64_t lastKey_ = 0;
};
