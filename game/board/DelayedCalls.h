#pragma once
// One-shot delayed calls of a board and the objects drawn on it (stars, fireworks),
// run by the main run loop outside the scheduler: pausing the director or the board
// does not stop them. The board cancels the whole group when it is cleaned up or
// destroyed, so no call runs on a freed board and no sound plays after the player
// left. Reference-counted so stars and fireworks can share their board's group.
// Main thread only.

// STD
#include <functional>
#include <memory>
#include <vector>

// Vexel
#include "engine/runtime/VXObject.h"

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
    /// Drops every call that has not run yet.
    void cancelAll();
    /// Calls still waiting.
    size_t pendingCount() const { return pending_.size(); }

protected:
    DelayedCalls() = default;
    ~DelayedCalls() override { cancelAll(); }

private:
    std::vector<platform::RunLoop::Id> pending_;
};
